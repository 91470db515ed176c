// SharedLibrary: a library opened by name at run time, for those a headless run never needs
// (SDL, OpenAL). Linked, the dynamic linker loads them, and all they bring, at every launch.
//
//   auto fill = [](void* lib, SdlApi& api, std::string& missing) {
//       if (lookUpFunction(lib, "SDL_Init", api.Init)) return true;
//       missing = "SDL_Init";
//       return false;
//   };
//   static const FunctionTable<SdlApi> table("libSDL2-2.0.so.0", fill);
//   const SdlApi* api = table.get(&error);   // null: `error` says why
//
// A library opened here is never closed: its threads and exit handlers live as long as the process.
#pragma once

#include <dlfcn.h>

#include <optional>
#include <string>

namespace eng {

// Sets `function` to the library's function `name`; false, leaving it null, when there is none.
template <class Function>
bool lookUpFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Inside a FunctionTable's fill whose parameters are named library, api and missing: looks up the
// function PREFIX+name into api.name, or names it missing and gives up. For X-macro lists.
#define CUBETRAIL_LOOK_UP_FUNCTION(prefix, name)                        \
    if (!::eng::lookUpFunction(library, prefix #name, api.name)) {     \
        missing = prefix #name;                                       \
        return false;                                                 \
    }

// A struct of function pointers `Api`, filled from one library.
template <class Api>
class FunctionTable {
public:
    // `fill(library, api, missing)` looks up every function; false, with the first one the library
    // lacks in `missing`, when one is not there.
    template <class Fill>
    FunctionTable(const char* soname, Fill fill) {
        void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            error_ = std::string("cannot load ") + soname + (why ? std::string(": ") + why : "");
            return;
        }
        Api api;
        std::string missing;
        if (!fill(library, api, missing)) {
            error_ = std::string(soname) + " has no " + missing;
            return;
        }
        api_ = api;
    }

    // Null, with the reason in `*error` when it is given, when the library could not be used.
    const Api* get(std::string* error = nullptr) const {
        if (!api_ && error) *error = error_;
        return api_ ? &*api_ : nullptr;
    }

private:
    std::optional<Api> api_;
    std::string error_;
};

}  // namespace eng
