#pragma once
#include <SDL.h>

#include <vector>

namespace engine {

// Cuts a convex polygon to the inside of a rectangle, interpolating each
// vertex's colour and texture coordinate along the cut edges, so that the
// part left shows exactly what the whole polygon showed there.
// Returns the clipped polygon (empty when nothing is inside).
std::vector<SDL_Vertex> clipPolygon(const std::vector<SDL_Vertex>& polygon, const SDL_Rect& clip);

// Whether every vertex lies inside the rectangle.
bool insideRect(const SDL_Vertex* v, int n, const SDL_Rect& clip);

}  // namespace engine
