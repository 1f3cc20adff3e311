// Pictures decoded on worker threads ahead of the first frame.
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "SdlFixture.h"
#include "engine/sdl/PictureDecoder.h"

namespace {

class PictureDecoderTest : public SdlTest {};

// Both facts are found while decoding: opaque means no alpha below 255, uniform means a single
// colour, which is then also given as texel in the range 0 to 1. The two are independent, as the
// translucent one-colour picture shows.
TEST_F(PictureDecoderTest, TellsOpaqueAndOneColourPicturesApart) {
    writePicture("flat", 16, 8, {10, 20, 30, 255});
    writePicture("see", 16, 8, {10, 20, 30, 128});
    const std::string quads = dir + "/quads.png", flat = dir + "/flat.png", see = dir + "/see.png";
    engine::PictureDecoder decoder;
    // quads is listed twice on purpose: a duplicate counts as one request, so after a single
    // take() the file is gone.
    decoder.start({quads, flat, see, quads}, 2);
    // has() answers for what was asked for, however far the two workers have got by now.
    EXPECT_TRUE(decoder.has(flat));

    auto q = decoder.take(quads);
    ASSERT_TRUE(q && q->surface) << (q ? q->error : "not asked for");
    EXPECT_TRUE(q->opaque);
    EXPECT_FALSE(q->uniform);
    EXPECT_EQ(q->surface->format->format, engine::DecodedPicture::kOpaqueFormat);
    EXPECT_EQ(q->surface->w, 40);

    auto f = decoder.take(flat);
    ASSERT_TRUE(f && f->surface);
    EXPECT_TRUE(f->opaque);
    EXPECT_TRUE(f->uniform);
    // The blue byte 30 becomes 30 / 255, about 0.118.
    EXPECT_NEAR(f->texel.b, 30 / 255.f, 1e-3);

    auto s = decoder.take(see);
    ASSERT_TRUE(s && s->surface);
    EXPECT_FALSE(s->opaque);
    EXPECT_TRUE(s->uniform);
    EXPECT_NEAR(s->texel.a, 128 / 255.f, 1e-3);
    EXPECT_EQ(s->surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));

    EXPECT_FALSE(decoder.has(quads)) << "taken once";
    // A null result means there is no such request. A picture that failed to decode comes back as
    // an object with an error instead.
    EXPECT_EQ(decoder.take(quads), nullptr);
    EXPECT_EQ(decoder.take(dir + "/white.png"), nullptr) << "never asked for";
}

TEST_F(PictureDecoderTest, AnUnreadableFileComesBackWithItsError) {
    {
        std::FILE* f = std::fopen((dir + "/junk.png").c_str(), "wb");
        std::fputs("not a picture at all", f);
        std::fclose(f);
    }
    engine::PictureDecoder decoder;
    // One file exists but holds no picture, the other does not exist; both have to end in the same
    // kind of result, so that a caller needs one check for failure.
    decoder.start({dir + "/junk.png", dir + "/gone.png"});
    for (const char* name : {"/junk.png", "/gone.png"}) {
        auto d = decoder.take(dir + name);
        ASSERT_TRUE(d) << name;
        EXPECT_EQ(d->surface, nullptr) << name;
        EXPECT_FALSE(d->error.empty()) << name;
    }
}

// The first frame's pictures are decoded before the window exists; once it
// does, the workers resample them for it, and a picture wanted before that
// comes as decoded.
TEST_F(PictureDecoderTest, PicturesDecodedAheadArePreparedForTheTargetOnceItIsKnown) {
    const std::string quads = dir + "/quads.png", other = dir + "/quads2.png";
    // A second path with the same contents gives two separate requests, as equal paths would be
    // merged into one.
    fs::copy_file(quads, other);
    {
        engine::PictureDecoder decoder;
        decoder.start({quads}, 1);
        // The worker may have finished decoding before this call or not; take() has to give the
        // resampled picture either way, 40 * 0.5 = 20 pixels wide.
        decoder.setTarget(0.5f, engine::DecodedPicture::kOpaqueFormat);
        decoder.setTarget(2.f, 0);  // only the first counts
        auto q = decoder.take(quads);
        ASSERT_TRUE(q && q->surface) << (q ? q->error : "not asked for");
        EXPECT_EQ(q->scaledBy, 0.5f);
        EXPECT_EQ(q->surface->w, 20);
    }
    {
        engine::PictureDecoder decoder;
        decoder.start({quads, other}, 1);
        // No target is set yet, so this take() must return the picture as decoded rather than wait
        // for a target that might not come.
        auto q = decoder.take(quads);
        ASSERT_TRUE(q && q->surface);
        EXPECT_EQ(q->scaledBy, 0.f) << "wanted before the target was known";
        EXPECT_EQ(q->surface->w, 40);
        // This target comes too late: the other picture stays at its full 40 pixels even though
        // nobody has taken it yet.
        decoder.setTarget(0.5f, 0);
        auto o = decoder.take(other);
        ASSERT_TRUE(o && o->surface);
        EXPECT_EQ(o->scaledBy, 0.f) << "the first take settled it";
        EXPECT_EQ(o->surface->w, 40);
    }
}

// With SDL's software renderer a picture decoded ahead is resampled straight
// into its texture's pixels: they must be the pixels prepare() would give.
TEST_F(PictureDecoderTest, PreparedIntoATextureHoldsWhatPrepareGives) {
    // The translucent picture brings in the case where the opaque format asked for cannot be used
    // as it is; quads covers the opaque one.
    writePicture("see", 30, 20, {10, 20, 30, 128});
    SDL_Renderer* r = backend->renderer().sdl();
    for (const char* name : {"/quads.png", "/see.png"})
        for (float scale : {0.5f, 1.f, 0.73f}) {
            const std::string what = std::string(name) + " at " + std::to_string(scale);
            // Loaded twice because prepare() changes its picture in place, and prepareInto() gives
            // up the surface of the other.
            engine::DecodedPicture a = engine::DecodedPicture::load(dir + name);
            engine::DecodedPicture b = engine::DecodedPicture::load(dir + name);
            ASSERT_TRUE(a.surface && b.surface) << what << ": " << a.error;
            a.prepare(scale, engine::DecodedPicture::kOpaqueFormat);
            int w, h;
            Uint32 f;
            // The size and format are needed before any pixel is resampled, since the texture has
            // to exist first. They must agree exactly with what prepare() arrives at.
            b.preparedShape(scale, engine::DecodedPicture::kOpaqueFormat, w, h, f);
            EXPECT_EQ(w, a.surface->w) << what;
            EXPECT_EQ(h, a.surface->h) << what;
            EXPECT_EQ(f, a.surface->format->format) << what;
            // SDL locks only textures made with streaming access.
            SDL_Texture* t = SDL_CreateTexture(r, f, SDL_TEXTUREACCESS_STREAMING, w, h);
            void* pixels = nullptr;
            int pitch = 0;
            ASSERT_TRUE(t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) << SDL_GetError();
            b.prepareInto(scale, engine::DecodedPicture::kOpaqueFormat, t, pixels, pitch, w, h, f);
            // The result now lives in the texture alone, and b holds that texture, so the test
            // does not destroy it.
            EXPECT_EQ(b.surface, nullptr) << what;
            ASSERT_EQ(b.texture.get(), t) << what;
            EXPECT_EQ(b.scaledBy, a.scaledBy) << what;
            int differ = 0;
            // Rows are compared one by one, w * 4 bytes each, because the texture and the surface
            // may pad their rows differently. This comes before the unlock, which ends the use of
            // pixels.
            for (int y = 0; y < h; ++y)
                differ += std::memcmp(static_cast<Uint8*>(pixels) + y * pitch,
                                      static_cast<Uint8*>(a.surface->pixels) + y * a.surface->pitch,
                                      static_cast<size_t>(w) * 4) != 0;
            EXPECT_EQ(differ, 0) << what << ": rows differ";
            SDL_UnlockTexture(t);
        }
}

// A three-channel QOI file whose pixel at (x, y) is colour(x, y) (0xRRGGBB).
template <typename F>
void writeQoi(const std::string& file, int w, int h, F colour) {
    std::vector<Uint8> b = {'q', 'o', 'i', 'f'};
    // Width and height are stored with the high byte first: 900 is written as 0, 0, 3, 0x84.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<Uint8>(v >> shift));
    b.push_back(3);
    b.push_back(0);
    // Each pixel is written out in full as a tag and three colour bytes, without runs or
    // references to earlier pixels. The file therefore grows with the picture's area: 4 bytes a
    // pixel plus 22 for header and end mark.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 c = colour(x, y);
            b.insert(b.end(), {0xFE, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                               static_cast<Uint8>(c)});
        }
    b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    std::FILE* f = std::fopen(file.c_str(), "wb");
    // ASSERT_TRUE leaves this function only; the test that called it goes on.
    ASSERT_TRUE(f);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Pictures not decoded yet when the window opens: an opaque QOI file's
// texture is made from its header and the worker resamples into it; one
// that turns out a single colour (drawn as a filled rectangle, unscaled)
// must not keep the texture made for the size its header gave.
TEST_F(PictureDecoderTest, PicturesStillDecodingWhenTheWindowOpensGetFittingTextures) {
    const std::string big = dir + "/big.qoi", flat = dir + "/flat.qoi";
    // Red changes along x and blue along y, so the picture is not uniform and a shifted row or
    // column shows up in the comparison.
    writeQoi(big, 900, 700, [](int x, int y) { return Uint32((x * 7) & 0xFF) << 16 | (y & 0xFF); });
    writeQoi(flat, 300, 200, [](int, int) { return 0x336699u; });
    SDL_Renderer* r = backend->renderer().sdl();
    struct Made {
        void* pixels;
        int pitch;
    };
    // take() hands back only the texture, so the address and pitch of its locked pixels are kept
    // here for the comparison. Declared before the decoder, the map outlives it, as the callback
    // that writes to it must.
    std::map<SDL_Texture*, Made> made;
    // Gives the decoder a texture that is already locked, so that a worker can write to plain
    // memory. A failure is reported as null.
    auto make = [&](int w, int h, Uint32 f, void** pixels, int* pitch) -> SDL_Texture* {
        SDL_Texture* t = SDL_CreateTexture(r, f, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!t || SDL_LockTexture(t, nullptr, pixels, pitch) != 0) return nullptr;
        made[t] = {*pixels, *pitch};
        return t;
    };
    const float scale = 0.73f;
    const Uint32 format = engine::DecodedPicture::kOpaqueFormat;
    engine::PictureDecoder decoder;
    decoder.start({big, flat}, 1);  // one worker: the smaller file waits for the bigger
    decoder.setTarget(scale, format, make);

    auto b = decoder.take(big);
    ASSERT_TRUE(b && b->texture) << (b ? b->error : "not asked for");
    EXPECT_EQ(b->surface, nullptr);
    EXPECT_EQ(b->scaledBy, scale);
    // Shows that the texture came from make. It also has to precede made[...] below, which would
    // add an empty entry with a null address for an unknown texture.
    ASSERT_TRUE(made.count(b->texture.get()));
    // The expected pixels come from the plain path, load() followed by prepare() with the same
    // scale and format.
    engine::DecodedPicture want = engine::DecodedPicture::load(big);
    want.prepare(scale, format);
    ASSERT_TRUE(want.surface);
    int w = 0, h = 0;
    Uint32 f = 0;
    SDL_QueryTexture(b->texture.get(), &f, nullptr, &w, &h);
    EXPECT_EQ(f, want.surface->format->format);
    ASSERT_EQ(w, want.surface->w);
    ASSERT_EQ(h, want.surface->h);
    const Made& m = made[b->texture.get()];
    int differ = 0;
    for (int y = 0; y < h; ++y)
        differ += std::memcmp(static_cast<Uint8*>(m.pixels) + y * m.pitch,
                              static_cast<Uint8*>(want.surface->pixels) + y * want.surface->pitch,
                              static_cast<size_t>(w) * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows differ from what prepare() gives";
    // make left the texture locked and the decoder has not unlocked it, so that is done here, once
    // the rows have been read.
    SDL_UnlockTexture(b->texture.get());

    auto o = decoder.take(flat);
    ASSERT_TRUE(o && o->surface) << (o ? o->error : "not asked for");
    EXPECT_TRUE(o->uniform);
    EXPECT_EQ(o->texture, nullptr);
    // Resampled it would be 300 * 0.73 = 219 wide.
    EXPECT_EQ(o->surface->w, 300) << "one colour is not resampled";
    EXPECT_NEAR(o->texel.g, 0x66 / 255.f, 1e-3);
}

TEST_F(PictureDecoderTest, TheRendererDrawsWhatWasDecodedAhead) {
    engine::PictureDecoder decoder;
    box(root, {0, 0}, {200, 200}, "quads");
    std::vector<std::string> files;
    engine::SdlRenderer::picturesOf(*root, files);
    ASSERT_EQ(files, std::vector<std::string>{dir + "/quads.png"});
    decoder.start(files);
    // The renderer keeps a pointer to a local object, which is why it is set back to null at the
    // end of the test.
    backend->renderer().setPictureDecoder(&decoder);
    shoot();
    EXPECT_FALSE(decoder.has(files[0])) << "taken by the frame";
    // The box reaches 100 units from the centre each way, so these two points fall inside its
    // upper left and lower right quarters.
    EXPECT_TRUE(near(at({-50, 50}), kRed));
    EXPECT_TRUE(near(at({50, -50}), kWhite));
    backend->renderer().setPictureDecoder(nullptr);
}

}  // namespace

namespace {

// The game loads the QOI copy of each built picture: it must hold the very
// pixels of its PNG, and say so when it has no transparent one.
TEST(BuiltPictures, EachQoiHoldsThePixelsOfItsPng) {
    int checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(TRIPEAKS_ASSET_DIR)) {
        if (e.path().extension() != ".qoi") continue;
        fs::path png = e.path();
        png.replace_extension(".png");
        SDL_Surface* a = IMG_Load(e.path().c_str());
        SDL_Surface* b = IMG_Load(png.c_str());
        ASSERT_TRUE(a && b) << e.path() << ": " << IMG_GetError();
        // Converted to one format, a pixel is a single Uint32 with alpha in the top byte, and the
        // two files can be compared whatever layout SDL_image chose for each.
        SDL_Surface* qa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* qb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_EQ(qa->w, qb->w) << e.path();
        ASSERT_EQ(qa->h, qb->h) << e.path();
        int differ = 0;
        // Taken from the PNG: set by any pixel that is not fully opaque, so an alpha of 254 counts
        // as well.
        bool clear = false;
        for (int y = 0; y < qa->h; ++y) {
            // The pitch is in bytes, so the row is found through a byte pointer before the cast to
            // pixels.
            auto* ra = reinterpret_cast<Uint32*>(static_cast<Uint8*>(qa->pixels) + y * qa->pitch);
            auto* rb = reinterpret_cast<Uint32*>(static_cast<Uint8*>(qb->pixels) + y * qb->pitch);
            for (int x = 0; x < qa->w; ++x) {
                differ += ra[x] != rb[x];
                clear = clear || (rb[x] >> 24) != 0xFF;
            }
        }
        EXPECT_EQ(differ, 0) << e.path();
        // The game's own QOI decoder, against SDL_image's reading of the PNG.
        engine::DecodedPicture d = engine::DecodedPicture::load(e.path());
        ASSERT_TRUE(d.surface) << e.path() << ": " << d.error;
        EXPECT_EQ(d.opaque, !clear) << e.path();
        SDL_Surface* qd = SDL_ConvertSurfaceFormat(d.surface.get(), SDL_PIXELFORMAT_ARGB8888, 0);
        // The sizes have to match before the loop, which walks both surfaces by the width and
        // height of one.
        ASSERT_EQ(qd->w, qb->w) << e.path();
        ASSERT_EQ(qd->h, qb->h) << e.path();
        differ = 0;
        for (int y = 0; y < qd->h; ++y) {
            auto* rd = reinterpret_cast<Uint32*>(static_cast<Uint8*>(qd->pixels) + y * qd->pitch);
            auto* rb = reinterpret_cast<Uint32*>(static_cast<Uint8*>(qb->pixels) + y * qb->pitch);
            for (int x = 0; x < qd->w; ++x) differ += rd[x] != rb[x];
        }
        EXPECT_EQ(differ, 0) << e.path() << " as the game decodes it";
        // d.surface is missing from this list because d owns it; qd is a separate converted copy.
        for (SDL_Surface* s : {a, b, qa, qb, qd}) SDL_FreeSurface(s);
        ++checked;
    }
    // Without this, an empty or wrong directory would pass with nothing compared.
    EXPECT_GT(checked, 100) << "the built pictures are in " << TRIPEAKS_ASSET_DIR;
}

}  // namespace
