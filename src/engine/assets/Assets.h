#pragma once

#include "engine/base/ThreadCurrent.h"

#include "engine/host/Renderer.h"
#include "engine/tasks/Task.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

/// A picture or a part of one, with the border that nine-slice drawing keeps unstretched
/// (left, top, right, bottom, in pixels).
struct Sprite {
    std::string key;
    std::shared_ptr<Texture> texture;
    Rect source;
    glm::vec4 border{0, 0, 0, 0};

    glm::vec2 Size() const { return source.Size(); }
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

/// The content folder, read by asset key: a path below it, with ".png" assumed for pictures.
/// Pictures are decoded off the main thread and turned into textures by Poll(). What nobody holds
/// any more is released when the cache is cleared.
class Assets : public ThreadCurrent<Assets> {
public:
    Assets(std::filesystem::path root, Renderer* renderer);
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

    Renderer* GetRenderer() const { return renderer; }

private:
    struct Job;
    std::filesystem::path SpritePath(const std::string& key) const;
    std::shared_ptr<Sprite> MakeSprite(const std::string& key, SDL_Surface* surface);
    void WorkerLoop();

    std::filesystem::path root;
    Renderer* renderer;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;

    std::mutex mutex;
    std::condition_variable wake;
    /// Signalled when the worker has nothing left to decode.
    std::condition_variable idle;
    bool decoding = false;
    std::deque<std::shared_ptr<Job>> pending;
    std::deque<std::shared_ptr<Job>> decoded;
    std::map<std::string, std::shared_ptr<Job>> inFlight;
    bool stopping = false;
    std::thread worker;
};

} // namespace Engine
