// OpenAlOutput: voices as OpenAL sources on one device and context, clips uploaded once as buffers.
//
// NOTE: OpenAL has one current context per process; several engines (tests) each own a context, so
// every entry point makes its own current first.
#include <algorithm>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/OpenAlLibrary.h"

namespace eng {

namespace {

// Lower bound for the pitch handed to OpenAL, which takes only values above zero.
constexpr float kMinPitch = 0.01f;

// An output exists only once OpenAL has been opened, so inside one this is never null.
const OpenAlApi& al() { return *openAl(); }

// Keeps two books: voices by id, each holding its clip alive, and buffers by clip address, each
// only watching its clip. start() fills both, and advance() clears out what has finished or is no
// longer held. It owns the device and context it is given.
class OpenAlOutput final : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    ~OpenAlOutput() override {
        bind();
        // Teardown runs from the inside out: sources before the buffers they use, then the
        // context, which must not be current when destroyed, and the device last.
        stopAll();
        for (auto& [clip, buffer] : buffers_) al().alDeleteBuffers(1, &buffer.name);
        if (al().alcGetCurrentContext() == context_) al().alcMakeContextCurrent(nullptr);
        al().alcDestroyContext(context_);
        al().alcCloseDevice(device_);
    }

    bool audible() const override { return true; }

    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override {
        if (!clip || clip->samples().empty()) return 0;
        bind();
        ALuint buffer = bufferFor(clip);
        if (buffer == 0) return 0;
        // Reading the error also clears it, so the check after alGenSources sees only that call's
        // result and not a leftover from earlier.
        al().alGetError();
        ALuint source = 0;
        al().alGenSources(1, &source);
        if (al().alGetError() != AL_NO_ERROR) return 0;  // out of sources: this sound is dropped
        al().alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // Effects are not placed in the world: every voice sits on the listener.
        al().alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        al().alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        apply(source, settings);
        al().alSourcePlay(source);
        // Ids are handed out by counting up and are not the OpenAL source names, which may be
        // reused after deletion. An old id therefore does not reach a newer voice that got the
        // same source.
        VoiceId id = nextId_++;
        voices_[id] = {source, std::move(clip)};
        return id;
    }

    void change(VoiceId voice, const VoiceSettings& settings) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        bind();
        apply(it->second.source, settings);
    }

    // An unknown id, such as 0 or a voice advance() has already freed, is ignored, so callers may
    // stop what has ended by itself.
    void stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        bind();
        release(it->second);
        voices_.erase(it);
    }

    void stopAll() override {
        bind();
        for (auto& [id, voice] : voices_) release(voice);
        voices_.clear();
    }

    bool playing(VoiceId voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        bind();
        ALint state = AL_STOPPED;
        al().alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // A finished voice answers false even before advance() has removed it from the book.
        return state == AL_PLAYING || state == AL_INITIAL;
    }

    std::size_t voiceCount() const override { return voices_.size(); }

    void setMuted(bool muted) override {
        muted_ = muted;
        bind();
        // The listener's gain scales the whole context, so voices started while muted are silent
        // too, and each source keeps its own volume for when sound returns.
        al().alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
    }

    void advance(double /*now*/) override {
        bind();
        // Voices go first: erasing one may drop the last hold on its clip, and the loop below can
        // then free that clip's buffer in the same call.
        for (auto it = voices_.begin(); it != voices_.end();) {
            ALint state = AL_STOPPED;
            al().alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                release(it->second);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        // A clip nobody holds any more can have no voice left either; its buffer may go.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                al().alDeleteBuffers(1, &it->second.name);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Voice {
        ALuint source;
        std::shared_ptr<const AudioClip> clip;
    };
    // The weak reference lets the clip go while its buffer is still listed, and shows whether the
    // address used as key still means the same clip.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name;
    };

    void bind() const {
        if (al().alcGetCurrentContext() != context_) al().alcMakeContextCurrent(context_);
    }

    // Used at the start and for later changes alike. Out-of-range settings are pulled in: pitch 0
    // plays at 0.01, and a volume of 1.5 plays at 1.
    static void apply(ALuint source, const VoiceSettings& settings) {
        al().alSourcef(source, AL_PITCH, std::max(settings.pitch, kMinPitch));
        al().alSourcef(source, AL_GAIN, std::clamp(settings.volume, 0.0f, 1.0f));
        al().alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    }

    // The source is stopped and its buffer detached before it is deleted, since OpenAL refuses to
    // delete a buffer that a source still uses. The caller must have made the context current and
    // must drop the entry from the book.
    static void release(Voice& voice) {
        al().alSourceStop(voice.source);
        al().alSourcei(voice.source, AL_BUFFER, 0);
        al().alDeleteSources(1, &voice.source);
    }

    // Uploads a clip on its first use and returns the same buffer afterwards, so overlapping
    // voices share one copy. Returns 0 when OpenAL cannot make or fill the buffer, and nothing is
    // recorded then.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            if (it->second.clip.lock() == clip) return it->second.name;
            // A new clip at the address of one that is gone.
            al().alDeleteBuffers(1, &it->second.name);
            buffers_.erase(it);
        }
        al().alGetError();
        ALuint name = 0;
        al().alGenBuffers(1, &name);
        if (al().alGetError() != AL_NO_ERROR) return 0;
        const auto& samples = clip->samples();
        // The size is in bytes: 1000 samples of 16 bits make 2000. OpenAL copies the data.
        al().alBufferData(name, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->sampleRate());
        if (al().alGetError() != AL_NO_ERROR) {
            al().alDeleteBuffers(1, &name);
            return 0;
        }
        buffers_[clip.get()] = {clip, name};
        return name;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    // Starts at 1 because 0 stands for no voice.
    VoiceId nextId_ = 1;
};

}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::open(const AudioOutputOptions& options) {
    if (options.silent) return makeSilentOutput("headless");
    std::string missing;
    // This must succeed before the first al() below, which dereferences the same pointer.
    if (!openAl(&missing)) return makeSilentOutput(missing);
    const char* name = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
    ALCdevice* device = al().alcOpenDevice(name);
    if (!device) {
        std::string why = "alcOpenDevice failed";
        if (name) why += " for \"" + options.deviceName + "\"";
        return makeSilentOutput(why);
    }
    ALCcontext* context = al().alcCreateContext(device, nullptr);
    if (!context) {
        // No output owns the device yet, so it has to be closed here.
        al().alcCloseDevice(device);
        return makeSilentOutput("alcCreateContext failed");
    }
    return std::make_shared<OpenAlOutput>(device, context);
}

}  // namespace eng
