#include "engine/assets/Assets.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace Engine {
struct Assets::Job {
    std::string key;
    std::filesystem::path path;
    SDL_Surface* surface = nullptr;
    std::string error;
    /// Decoded (or failed), and on its way to Poll.
    bool decoded = false;
    bool done = false;
    std::shared_ptr<Sprite> sprite;
    std::vector<std::function<void()>> waiters;
    ~Job() {
        if (surface) SDL_FreeSurface(surface);
    }
};

Rect Sprite::Stored() const {
    if (stored.width > 0 && stored.height > 0) return stored;
    glm::vec2 size = texture ? texture->Size() : source.Size();
    return {0, 0, size.x, size.y};
}

void FreeSurface::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

Font::~Font() {
    if (font) TTF_CloseFont(font);
}

int Font::LineHeight() const { return TTF_FontLineSkip(font); }

Assets::Assets(std::filesystem::path root, Renderer* renderer, std::shared_ptr<PicturesAhead> ahead)
    : root(std::move(root)), renderer(renderer), ahead(std::move(ahead)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw Error(fmt::format("Could not start SDL_ttf: {}", TTF_GetError()));
    // Pictures asked for together (a chapter's backgrounds) decode side by side. Each decode holds
    // its picture twice over while it widens it (a background, 14 MB), so two workers: a third
    // and a fourth took the peak memory through a chapter from 1.7 to 1.95 times a bare window's
    // for a few percent of speed.
    int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 2);
    for (int i = 0; i < count; ++i)
        workers.emplace_back([this] { WorkerLoop(); });
}

Assets::~Assets() {
    {
        std::scoped_lock lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& worker : workers)
        worker.join();
    sprites.clear();
    fonts.clear();
}

namespace {

/// A key names a file under the content folder: not empty, not absolute, and never going up.
bool StaysInside(const std::string& key) {
    return !key.empty() && key.find("..") == std::string::npos && key.front() != '/';
}

/// Whether the file is there; a name the file system cannot even look up (too long) is not.
bool IsThere(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

/// A picture's key as the key of its file: ".png" is assumed when it names no extension.
std::string SpriteFileKey(const std::string& key) {
    return std::filesystem::path(key).extension().empty() ? key + ".png" : key;
}

/// Decodes a picture into a surface that a texture is made from as it is. A picture without alpha
/// decodes to three bytes a pixel, which no renderer takes: it is widened here, on the thread that
/// decodes, rather than on the main thread when its texture is made.
SDL_Surface* Decode(const std::filesystem::path& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface || surface->format->BytesPerPixel != 3 || SDL_HasColorKey(surface)) return surface;
    SDL_Surface* widened = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!widened) return surface;
    SDL_FreeSurface(surface);
    return widened;
}

} // namespace

PicturesAhead::PicturesAhead(std::filesystem::path root, std::vector<std::string> keys) {
    for (auto& key : keys)
        pictures.push_back({std::move(key)});
    worker = std::thread([this, root = std::move(root)] { DecodeAll(root); });
}

PicturesAhead::~PicturesAhead() {
    {
        std::scoped_lock lock(mutex);
        stopping = true;
    }
    worker.join();
}

void PicturesAhead::DecodeAll(std::filesystem::path root) {
    for (auto& picture : pictures) {
        {
            std::scoped_lock lock(mutex);
            if (stopping) return;
        }
        OwnedSurface surface;
        if (StaysInside(picture.key)) surface.reset(Decode(root / SpriteFileKey(picture.key)));
        std::scoped_lock lock(mutex);
        picture.surface = std::move(surface);
        picture.decoded = true;
        decodedOne.notify_all();
    }
}

bool PicturesAhead::Holds(const std::string& key) const {
    std::scoped_lock lock(mutex);
    return std::any_of(pictures.begin(), pictures.end(),
                       [&](const Picture& picture) { return picture.key == key && !picture.taken; });
}

OwnedSurface PicturesAhead::Take(const std::string& key) {
    std::unique_lock lock(mutex);
    auto picture = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& candidate) {
        return candidate.key == key && !candidate.taken;
    });
    if (picture == pictures.end()) return nullptr;
    decodedOne.wait(lock, [&] { return picture->decoded; });
    picture->taken = true;
    return std::move(picture->surface);
}

std::filesystem::path Assets::PathOf(const std::string& key) const {
    Require(!key.empty(), "An asset key is empty");
    Require(StaysInside(key), "The asset key \"{}\" leaves the content folder", key);
    auto path = root / key;
    if (!IsThere(path)) throw Error(fmt::format("Missing content: {} (asset \"{}\")", path.string(), key));
    return path;
}

bool Assets::Exists(const std::string& key) const {
    if (!StaysInside(key)) return false;
    return IsThere(root / key) || IsThere(root / (key + ".png"));
}

std::string Assets::ReadText(const std::string& key) const {
    auto path = PathOf(key);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error(fmt::format("Could not read {}", path.string()));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::filesystem::path Assets::SpritePath(const std::string& key) const { return PathOf(SpriteFileKey(key)); }

std::shared_ptr<Sprite> Assets::MakeSprite(const std::string& key, SDL_Surface* surface) {
    Require(renderer != nullptr, "Pictures need a renderer (asset \"{}\")", key);
    auto sprite = std::make_shared<Sprite>();
    sprite->key = key;
    sprite->texture = renderer->CreateTexture(surface);
    sprite->source = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
    auto path = SpritePath(key);
    // A nine-slice border travels beside the picture as "<file>.slice": left top right bottom.
    if (std::ifstream borders(path.string() + ".slice"); borders) {
        borders >> sprite->border.x >> sprite->border.y >> sprite->border.z >> sprite->border.w;
    }
    // A picture stored without its transparent margins says beside it, as "<file>.trim", where the
    // stored part lies and the whole picture's size: "left top width height".
    if (std::ifstream trim(path.string() + ".trim"); trim) {
        Rect whole;
        if (trim >> sprite->stored.x >> sprite->stored.y >> whole.width >> whole.height && whole.width > 0 &&
            whole.height > 0) {
            sprite->stored.width = sprite->source.width;
            sprite->stored.height = sprite->source.height;
            sprite->source = whole;
        } else {
            Log::Warning("Ignoring the unreadable {}.trim", path.string());
            sprite->stored = {};
        }
    }
    sprites[key] = {sprite, ++requests};
    KeepWithinBudget(*sprite);
    return sprite;
}

void Assets::KeepWithinBudget(const Sprite& added) {
    auto bytes = [](const Sprite& sprite) {
        glm::vec2 size = sprite.texture ? sprite.texture->Size() : glm::vec2{0, 0};
        return static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
    };
    std::vector<std::map<std::string, CachedSprite>::iterator> unheld;
    // The new picture, still held by its caller, counts as let go already, since it soon will be;
    // the others make room for it.
    std::size_t kept = bytes(added);
    for (auto at = sprites.begin(); at != sprites.end(); ++at)
        if (at->second.sprite.use_count() == 1) {
            unheld.push_back(at);
            kept += bytes(*at->second.sprite);
        }
    std::sort(unheld.begin(), unheld.end(), [](auto a, auto b) { return a->second.asked < b->second.asked; });
    for (auto at : unheld) {
        if (kept <= UnheldBudget) break;
        kept -= bytes(*at->second.sprite);
        sprites.erase(at);
    }
}

std::shared_ptr<Sprite> Assets::Cached(const std::string& key) const {
    auto found = sprites.find(key);
    if (found == sprites.end()) return nullptr;
    found->second.asked = ++requests;
    return found->second.sprite;
}

std::shared_ptr<Sprite> Assets::LoadSpriteNow(const std::string& key) {
    if (auto cached = Cached(key)) return cached;
    if (auto found = inFlight.find(key); found != inFlight.end()) return FinishNow(*found->second);
    auto path = SpritePath(key);
    OwnedSurface surface = ahead ? ahead->Take(key) : nullptr;
    if (!surface) surface.reset(Decode(path));
    if (!surface) throw Error(fmt::format("Could not decode {}: {}", path.string(), IMG_GetError()));
    return MakeSprite(key, surface.get());
}

Task<std::shared_ptr<Sprite>> Assets::LoadSprite(std::string key) {
    if (auto cached = Cached(key)) co_return cached;
    // Decoded since the program started, or about to be: no need for the worker.
    if (ahead && ahead->Holds(key)) co_return LoadSpriteNow(key);
    std::shared_ptr<Job> job;
    if (auto found = inFlight.find(key); found != inFlight.end()) {
        job = found->second;
    } else {
        job = std::make_shared<Job>();
        job->key = key;
        job->path = SpritePath(key);
        inFlight[key] = job;
        {
            std::scoped_lock lock(mutex);
            pending.push_back(job);
        }
        wake.notify_one();
    }
    struct JobAwaiter {
        std::shared_ptr<Job> job;
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        bool await_ready() const { return job->done; }
        void await_suspend(std::coroutine_handle<> handle) {
            job->waiters.push_back([handle, alive = alive] {
                if (*alive) handle.resume();
            });
        }
        void await_resume() const {}
        ~JobAwaiter() { *alive = false; }
    };
    co_await JobAwaiter{job};
    if (!job->error.empty()) throw Error(job->error);
    co_return job->sprite;
}

std::shared_ptr<Sprite> Assets::FinishNow(Job& job) {
    {
        std::unique_lock lock(mutex);
        auto queued = std::find_if(pending.begin(), pending.end(),
                                   [&](auto& waiting) { return waiting.get() == &job; });
        if (queued != pending.end()) {
            auto taken = std::move(*queued);
            pending.erase(queued);
            ++decoding;
            lock.unlock();
            SDL_Surface* surface = Decode(job.path);
            lock.lock();
            HandOver(std::move(taken), surface);
        } else {
            decodedOne.wait(lock, [&] { return job.decoded; });
        }
    }
    if (!job.sprite && job.surface) job.sprite = MakeSprite(job.key, job.surface);
    if (!job.sprite) throw Error(job.error);
    return job.sprite;
}

void Assets::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !pending.empty(); });
            if (stopping) return;
            job = pending.front();
            pending.pop_front();
            ++decoding;
        }
        SDL_Surface* surface = Decode(job->path);
        std::scoped_lock lock(mutex);
        HandOver(std::move(job), surface);
    }
}

void Assets::HandOver(std::shared_ptr<Job> job, SDL_Surface* surface) {
    if (surface)
        job->surface = surface;
    else
        job->error = fmt::format("Could not decode {}: {}", job->path.string(), IMG_GetError());
    job->decoded = true;
    decoded.push_back(std::move(job));
    --decoding;
    decodedOne.notify_all();
    if (pending.empty() && decoding == 0) idle.notify_all();
}

void Assets::Poll(bool waitForDecodes) {
    std::deque<std::shared_ptr<Job>> ready;
    {
        std::unique_lock lock(mutex);
        if (waitForDecodes) idle.wait(lock, [this] { return pending.empty() && decoding == 0; });
        ready.swap(decoded);
    }
    for (auto& job : ready) {
        inFlight.erase(job->key);
        // A picture wanted at once has its sprite made already.
        if (job->surface && !job->sprite) {
            try {
                job->sprite = MakeSprite(job->key, job->surface);
            } catch (...) {
                job->error = CurrentExceptionText();
            }
        }
        job->done = true;
        auto waiters = std::move(job->waiters);
        for (auto& waiter : waiters)
            waiter();
    }
}

std::shared_ptr<Font> Assets::LoadFont(const std::string& family, int pixelSize) {
    Require(pixelSize > 0 && pixelSize < 2000, "A font size must be from 1 to 1999 pixels, not {}",
            pixelSize);
    auto key = std::make_pair(family, pixelSize);
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    std::string file = "fonts/" + family + ".ttf";
    if (!Exists(file)) file = "fonts/" + family + ".otf";
    auto path = PathOf(file);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) throw Error(fmt::format("Could not open the font {}: {}", path.string(), TTF_GetError()));
    auto opened = std::make_shared<Font>(font, pixelSize);
    fonts[key] = opened;
    return opened;
}

void Assets::ClearCache() {
    ahead.reset();
    std::erase_if(sprites, [](auto& entry) { return entry.second.sprite.use_count() == 1; });
    std::erase_if(fonts, [](auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace Engine
