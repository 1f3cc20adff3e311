#pragma once
#include <SDL.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/sdl/QuadPainter.h"

namespace engine {

class PictureDecoder;
struct DecodedPicture;

// Picture textures by file, loaded once when they first show (PictureDecoder;
// see letGoUnheld for when they go) and inspected: a picture with no
// transparent pixel is drawn without blending, one of a single colour as a
// filled rectangle. A file that cannot be decoded is
// logged once and then draws as nothing. Textures are kept at the size they
// show in the output (a picture drawn at its own size in a window scaled by
// 0.75 is kept three quarters the size), so that drawing one is a plain copy
// rather than a scaled one, which costs SDL's software renderer several
// times more.
class TextureCache {
  public:
    using Entry = QuadTexture;

    explicit TextureCache(SDL_Renderer* r);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Files decoded ahead of need come from here first (not owned).
    void setDecoder(PictureDecoder* d) { decoder_ = d; }
    // The pixel format of the frames drawn into: opaque pictures are kept in it.
    void setTargetFormat(Uint32 f) { targetFormat_ = f; }
    // Output pixels per picture pixel drawn at its own size; a change remakes the textures.
    void setScale(float unit);

    // The texture for a resource path; null texture when missing or
    // unreadable, and for a picture not loaded yet: that one is noted for
    // loadMissing().
    const Entry& picture(const std::string& path);
    // Loads the pictures noted since the last call and those still loading,
    // decoding a few side by side; false when there were none.
    bool loadMissing();
    // Starts decoding the next pictures noted on worker threads without
    // waiting for them, so that at most kInFlight are loading at once (each
    // holds a whole decoded picture until it is added): until they are
    // added they draw as nothing, as a picture not loaded yet does.
    // `straightIntoTextures`: see decideDecoded().
    void startMissing(bool straightIntoTextures = true);
    static constexpr size_t kInFlight = 2;
    // Waits until a picture loading is decoded or `deadline` passes; false
    // when none is loading or the deadline passed first.
    bool waitDecoded(std::chrono::steady_clock::time_point deadline);
    // Adds the pictures decoded so far, in the order they were asked for,
    // as long as `more()` answers true before each; true when none is left
    // noted or loading.
    bool addDecoded(const std::function<bool()>& more);
    // Pictures noted or loading, not added yet.
    bool waiting() const { return !missing_.empty() || !loading_.empty(); }
    // A copy of a picture's texture at w x h, for one that has shown at that
    // size for a few frames (null otherwise, or past the budget: draw it
    // scaled). Made by a scaled copy on the renderer, restoring its target.
    const Entry* atSize(const Entry& picture, int w, int h);
    // Whether that copy is made.
    bool hasAtSize(const Entry& picture, int w, int h) const;
    // Whether the picture (asked for with atSize first) shows at w x h for
    // the first frame, having shown at another size in the last: it is
    // growing or shrinking.
    bool resizing(const Entry& picture, int w, int h) const;
    // A picture turned as it shows, for one that has shown so for a few
    // frames with the software renderer (null otherwise, or past the budget:
    // draw it turned). SDL's software renderer scales and turns a picture
    // through temporary surfaces at every draw; a card lying still at an
    // angle is turned once instead, into a clear texture, and each frame is
    // then a plain blended copy of the same pixels. `src` is the part of the
    // picture shown, w x h and `degrees` the destination's size and turn
    // about its top-left corner as SDL takes them.
    struct Turned {
        Entry entry;
        int x = 0, y = 0;  // the destination's corner inside the copy
    };
    const Turned* turned(const Entry& picture, const SDL_Rect& src, int w, int h, double degrees,
                         bool flip);
    // A picture's soft drop shadow, its two dark copies (the second `dx`,
    // `dy` pixels from the first, alphas a0 and a1 of 255) made once into one
    // clear texture, for a picture shown at w x h with its shadow for a few
    // frames (null otherwise, or past the budget: draw the two copies). SDL
    // blends a tinted copy at about half the speed of a plain one, so one
    // plain copy of this costs a quarter of the two.
    const Entry* shadowOf(const Entry& picture, int w, int h, int dx, int dy, Uint8 a0, Uint8 a1);
    // A picture's drop shadow at the picture's own size: both dark copies
    // (the second `dx`, `dy` texels from the first, alphas a0 and a1 of
    // 255) in one clear texture, computed from the picture's pixels in one
    // pass, once per picture. Drawn scaled with the picture (a popup
    // scaling in) it costs one copy where the two tinted copies cost
    // several times more, and none is made at each new size. Only with the
    // software renderer, whose textures' pixels can be read (null otherwise,
    // or past the budget).
    struct Silhouette {
        Entry entry;
        int x = 0, y = 0;  // the first copy's top-left corner inside it
        // The picture's opaque core: every texel at least this far inside
        // its edges is at full alpha (half its shorter side or more: none).
        // The picture drawn over its shadow hides the shadow there.
        int opaqueInset = 0;
    };
    const Silhouette* silhouetteOf(const Entry& picture, int dx, int dy, Uint8 a0, Uint8 a1);
    size_t silhouettesMade() const { return silhouettes_.size(); }
    // Off: no turned copies (they are on with the software renderer).
    void setTurnedCopies(bool on);
    // Called once a frame: copies unused for a while are dropped. A frame
    // not painted (`painted` false: it looks as the last one) shows the
    // copies the last one did, which so do not age while the screen rests:
    // a panel drawn again after a while (a curtain fading in over it) still
    // has its copy at the size it shows.
    void endFrame(bool painted = true);
    // Lets go of every picture not asked for yet this frame, and of every
    // copy at another size, turned or of a shadow: once a new scene's
    // pictures are asked for, the old scene's are not held while the new
    // ones load.
    void forgetUnasked();
    // Lets go of every large picture (a megabyte or more) not shown for a
    // while that no node holds any more (`held`: the files the scene's nodes
    // show or may show again, hidden ones included): a closed popup's
    // panel, a screen's picture gone with its nodes. It loads again if it
    // shows again.
    void letGoUnheld(const std::vector<std::string>& held);
    // Whether a large picture has gone unshown long enough to be let go.
    bool mayLetGo() const;
    void clear();
    size_t size() const { return byFile_.size(); }
    size_t turnedCount() const { return turned_.size(); }  // asked for, made or not
    size_t turnedMade() const;
    size_t shadowsMade() const;
    size_t sizedMade() const;  // copies at other sizes

  private:
    const Entry& add(const std::string& file, DecodedPicture d);
    // Makes the textures that the pictures of a batch decoded without a
    // target are to be resampled into, once all of them are decoded.
    void decideDecoded();
    void dropCopiesOf(SDL_Texture* t);
    // The copies asked for in the last frame count as asked for in this one.
    void carryCopies();
    // Every copy (turned, shadow, silhouette, at another size) goes.
    void dropAllCopies();
    // A texture of its own with `draw` drawn into it (the renderer's target
    // put back after); null when the renderer cannot. `clear`: it starts clear.
    template <class Draw>
    SDL_Texture* drawnTexture(Uint32 format, int w, int h, bool clear, Draw draw);

    SDL_Renderer* renderer_;
    PictureDecoder* decoder_ = nullptr;
    Uint32 targetFormat_ = 0;
    float scale_ = 1;
    struct Kept {
        Entry entry;
        uint64_t lastAsked = 0;  // frame
    };
    std::unordered_map<std::string, Kept> byFile_;
    // A large picture not shown for a while (see letGoUnheld).
    bool mayGo(const Kept& k) const;
    std::vector<std::string> missing_;
    struct Loading {
        std::string file;
        std::shared_ptr<PictureDecoder> by;
    };
    std::vector<Loading> loading_;  // in the order asked for
    static constexpr int kSteadyFrames = 6;
    static constexpr size_t kLetGoBytes = 1u << 20;
    static constexpr uint64_t kLetGoFrames = 60;
    static constexpr uint64_t kKeepFrames = 30;
    static constexpr uint64_t kRememberFrames = 300;
    static constexpr size_t kSizedBudget = 8u << 20;
    struct Sized {
        Entry entry;
        uint64_t lastAsked = 0;
        int steady = 0;  // frames in a row it was asked for
    };
    // By texture and size; the textures are this cache's own, so the keys
    // never outlive what they name.
    std::map<std::tuple<SDL_Texture*, int, int>, Sized> sized_;
    struct ScaledFrames {
        uint64_t last = 0, before = 0;  // the frames it was last asked for at some size (0: none)
    };
    std::unordered_map<SDL_Texture*, ScaledFrames> scaledFrames_;
    uint64_t frame_ = 1;
    size_t sizedBytes_ = 0;
    // Turned copies by picture, part shown, size, turn and flip.
    using TurnKey = std::tuple<SDL_Texture*, int, int, int, int, int, int, double, bool>;
    struct TurnedKept {
        Turned turned;
        uint64_t lastAsked = 0;
        int steady = 0;
        int times = 0;  // frames it was asked for, in a row or not
    };
    std::map<TurnKey, TurnedKept> turned_;
    // The frames each picture was last asked for at a turn, at any size (by
    // picture, part shown, turn in hundredths of a degree, as a scale moves
    // its last digits, and flip): one asked for at a size it did not have
    // in the frame before, having had another, is growing or shrinking (a
    // card dealt onto a ring), and is not copied at that size.
    using TurnGroup = std::tuple<SDL_Texture*, int, int, int, int, long, bool>;
    std::map<TurnGroup, ScaledFrames> turnFrames_;
    template <class Which>
    void dropTurnedIf(Which which);
    // Shadows by picture, size, second copy's offset and both alphas.
    using ShadowKey = std::tuple<SDL_Texture*, int, int, int, int, Uint8, Uint8>;
    std::map<ShadowKey, Sized> shadows_;
    size_t shadowBytes_ = 0;
    static constexpr size_t kShadowBudget = 8u << 20;
    template <class Which>
    void dropShadowsIf(Which which);
    // Silhouettes by picture, second copy's offset and both alphas.
    using SilhouetteKey = std::tuple<SDL_Texture*, int, int, Uint8, Uint8>;
    struct SilhouetteKept {
        Silhouette silhouette;
        uint64_t lastAsked = 0;
    };
    std::map<SilhouetteKey, SilhouetteKept> silhouettes_;
    size_t silhouetteBytes_ = 0;
    static constexpr size_t kSilhouetteBudget = 8u << 20;
    template <class Which>
    void dropSilhouettesIf(Which which);
    // The copies of `t` at other sizes.
    void dropSizedOf(SDL_Texture* t);
    bool software_ = false;  // pictures are kept in streaming textures, whose pixels can be read
    bool turnedCopies_ = false;
    size_t turnedBytes_ = 0;
    static constexpr size_t kTurnedBudget = 8u << 20;
};

}  // namespace engine
