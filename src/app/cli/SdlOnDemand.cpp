// Part of the `vellora` executable only (not of the window program): SDL is loaded when
// a command first plays sound, not when the program starts. SDL2 and the twenty-odd
// libraries it brings (X11, Wayland, PulseAudio, ...) take longer to load than a short
// "--say TEXT --wav OUT" takes to speak, and only "--say" without --wav plays anything.
//
// These definitions stand in for the SDL functions the audio adapter calls, so the link
// (--as-needed) does not make libSDL2 a startup dependency; each looks up the real
// function in the library, loaded on the first call. An SDL function the adapter starts
// using without a stand-in here brings the startup dependency back (the command-line
// test that watches the loaded libraries then fails): add it below.
#include <SDL.h>

#include <dlfcn.h>
#include <string>
#include <type_traits>

namespace {

std::string &loadError()
{
    static std::string error;
    return error;
}

void *sdlLibrary()
{
    static void *const library = [] {
        void *loaded = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!loaded) {
            const char *why = dlerror();
            loadError() = std::string("SDL could not be loaded: ") + (why ? why : "libSDL2-2.0.so.0");
        }
        return loaded;
    }();
    return library;
}

// Calls the library's own function of the same type as our stand-in; fallback when
// there is no library.
template<typename Result, typename... Parameters>
Result callSdl(Result (*)(Parameters...), const char *name, Result fallback,
               std::type_identity_t<Parameters>... arguments)
{
    void *library = sdlLibrary();
    const auto function = reinterpret_cast<Result (*)(Parameters...)>(library ? dlsym(library, name) : nullptr);
    return function ? function(arguments...) : fallback;
}

template<typename... Parameters>
void callSdl(void (*)(Parameters...), const char *name, std::type_identity_t<Parameters>... arguments)
{
    void *library = sdlLibrary();
    const auto function = reinterpret_cast<void (*)(Parameters...)>(library ? dlsym(library, name) : nullptr);
    if (function)
        function(arguments...);
}

} // namespace

extern "C" {

SDL_bool SDL_SetHint(const char *name, const char *value)
{
    return callSdl(&SDL_SetHint, "SDL_SetHint", SDL_FALSE, name, value);
}

int SDL_InitSubSystem(Uint32 flags)
{
    return callSdl(&SDL_InitSubSystem, "SDL_InitSubSystem", -1, flags);
}

void SDL_QuitSubSystem(Uint32 flags)
{
    callSdl(&SDL_QuitSubSystem, "SDL_QuitSubSystem", flags);
}

const char *SDL_GetError(void)
{
    return callSdl(&SDL_GetError, "SDL_GetError", loadError().c_str());
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char *device, int iscapture, const SDL_AudioSpec *desired,
                                      SDL_AudioSpec *obtained, int allowed_changes)
{
    return callSdl(&SDL_OpenAudioDevice, "SDL_OpenAudioDevice", SDL_AudioDeviceID(0), device, iscapture, desired,
                   obtained, allowed_changes);
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev)
{
    callSdl(&SDL_CloseAudioDevice, "SDL_CloseAudioDevice", dev);
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
    callSdl(&SDL_PauseAudioDevice, "SDL_PauseAudioDevice", dev, pause_on);
}

SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID dev)
{
    return callSdl(&SDL_GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus", SDL_AUDIO_STOPPED, dev);
}

} // extern "C"
