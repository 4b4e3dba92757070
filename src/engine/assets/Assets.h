#pragma once

#include "engine/base/ThreadCurrent.h"

#include "engine/host/Renderer.h"
#include "engine/tasks/Task.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

/// A picture or a part of one, with the border that nine-slice drawing keeps unstretched
/// (left, top, right, bottom, in pixels). `source` is in the picture's pixels. A picture stored
/// without its transparent margins keeps its whole size there, and `stored` says where in it the
/// texture lies; everything outside is transparent. An empty `stored` means the texture is the
/// whole picture.
struct Sprite {
    std::string key;
    std::shared_ptr<Texture> texture;
    Rect source;
    glm::vec4 border{0, 0, 0, 0};
    Rect stored;

    glm::vec2 Size() const { return source.Size(); }
    /// Where the texture lies in the picture's pixels.
    Rect Stored() const;
};

/// A typeface at one pixel size.
class Font {
public:
    Font(TTF_Font* font, int pixelSize) : font(font), pixelSize(pixelSize) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* Native() const { return font; }
    int PixelSize() const { return pixelSize; }
    int LineHeight() const;

private:
    TTF_Font* font;
    int pixelSize;
};

/// Frees a decoded picture.
struct FreeSurface {
    void operator()(SDL_Surface* surface) const;
};
using OwnedSurface = std::unique_ptr<SDL_Surface, FreeSurface>;

/// A first screen's pictures, decoded in the order given on a thread of their own from the moment
/// this is made. A program makes it before it opens its window, so that they decode while the
/// window opens, and gives it to its run (`Application::Options::picturesAhead`), whose Assets
/// takes each picture from here in place of decoding it again. A key that names no picture decodes
/// to nothing here, and Assets reports it as it would any other.
class PicturesAhead {
public:
    PicturesAhead(std::filesystem::path root, std::vector<std::string> keys);
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    /// Whether the picture of `key` is one of these and not taken yet.
    bool Holds(const std::string& key) const;
    /// The picture of `key`, once it has decoded, handed over; none when it is not one of these,
    /// was taken already or did not decode.
    OwnedSurface Take(const std::string& key);

private:
    struct Picture {
        std::string key;
        OwnedSurface surface;
        bool decoded = false;
        bool taken = false;
    };
    void DecodeAll(std::filesystem::path root);

    std::vector<Picture> pictures;
    mutable std::mutex mutex;
    std::condition_variable decodedOne;
    bool stopping = false;
    std::thread worker;
};

/// The content folder, read by asset key: a path below it, with ".png" assumed for pictures.
/// Pictures are decoded off the main thread, several at once, and turned into textures by Poll(). Pictures
/// that nobody holds any more stay cached, so that one shown again needs no new decode, up to UnheldBudget
/// bytes of them; past that the least recently asked for go first. Clearing the cache releases all of them,
/// and the pictures decoded ahead that nobody asked for.
class Assets : public ThreadCurrent<Assets> {
public:
    Assets(std::filesystem::path root, Renderer* renderer, std::shared_ptr<PicturesAhead> ahead = nullptr);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::filesystem::path& Root() const { return root; }
    /// The file of a key; raises an Error naming the path when it is missing.
    std::filesystem::path PathOf(const std::string& key) const;
    bool Exists(const std::string& key) const;
    std::string ReadText(const std::string& key) const;

    /// A picture, decoded now on this thread.
    std::shared_ptr<Sprite> LoadSpriteNow(const std::string& key);
    /// A picture, decoded on a worker; the task completes on the main thread.
    Task<std::shared_ptr<Sprite>> LoadSprite(std::string key);
    /// Whether a picture is in memory already (so a screen can show it at once).
    std::shared_ptr<Sprite> Cached(const std::string& key) const;

    /// A font by the stem of its file in fonts/ ("Vollkorn-Regular", "Inter-Bold") at a pixel size.
    std::shared_ptr<Font> LoadFont(const std::string& family, int pixelSize);

    /// Hands decoded pictures to the tasks that wait for them. Called once a frame. With
    /// `waitForDecodes` it first waits for every picture asked for, so that on a simulated clock
    /// a picture always arrives on the next frame and a run plays the same way every time.
    void Poll(bool waitForDecodes = false);
    /// Drops every cached asset that nothing else holds.
    void ClearCache();

    /// The bytes of textures that nothing outside the cache holds and that it keeps all the same.
    /// A cache that kept every picture of a chapter would hold a hundred megabytes and more; this
    /// keeps the four or five backgrounds a chapter moves between, which its script has decoded
    /// ahead, with the figures' pictures, which are stored without their margins and small, so that
    /// a scene shown again needs no new decode, and the game's peak memory stays within twice that
    /// of a bare window.
    static constexpr std::size_t UnheldBudget = std::size_t{48} << 20;

    Renderer* GetRenderer() const { return renderer; }

private:
    struct Job;
    std::filesystem::path SpritePath(const std::string& key) const;
    std::shared_ptr<Sprite> MakeSprite(const std::string& key, SDL_Surface* surface);
    /// Releases the least recently asked for of the pictures nobody holds, past UnheldBudget.
    void KeepWithinBudget(const Sprite& added);
    void WorkerLoop();

    struct CachedSprite {
        std::shared_ptr<Sprite> sprite;
        /// When it was last asked for, in requests.
        std::uint64_t asked = 0;
    };

    std::filesystem::path root;
    Renderer* renderer;
    std::shared_ptr<PicturesAhead> ahead;
    /// Mutable: asking for a picture marks it as recently used.
    mutable std::map<std::string, CachedSprite> sprites;
    mutable std::uint64_t requests = 0;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;

    /// Finishes a picture asked for on a worker that is wanted at once: decodes it here when no
    /// worker has taken it yet, or waits for the worker that has. Its waiters still resume at Poll.
    std::shared_ptr<Sprite> FinishNow(Job& job);
    /// With the lock held: a decode, by a worker or by FinishNow, is done and waits for Poll.
    void HandOver(std::shared_ptr<Job> job, SDL_Surface* surface);

    std::mutex mutex;
    std::condition_variable wake;
    /// Signalled when the workers have nothing left to decode.
    std::condition_variable idle;
    /// Signalled whenever a worker has decoded a picture.
    std::condition_variable decodedOne;
    int decoding = 0;
    std::deque<std::shared_ptr<Job>> pending;
    std::deque<std::shared_ptr<Job>> decoded;
    std::map<std::string, std::shared_ptr<Job>> inFlight;
    bool stopping = false;
    std::vector<std::thread> workers;
};

} // namespace Engine
