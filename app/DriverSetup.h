#pragma once

namespace engine {
class Renderer;
}

// The game's parts of the automation driver: the records in "state", the
// event sink, the video network's answers and screenshots.
void registerDriverCommands(engine::Renderer* renderer);
