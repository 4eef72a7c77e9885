#pragma once
// The project's own plug-in libraries: shared objects a program opens on first use, so that it
// pays for a large system library only when its work needs it.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace kavrit {

struct PlugInLibraryRequest {
    const char* fileName = nullptr;                  // e.g. "libKavritHunspell.so"
    const char* buildFolder = nullptr;               // where the build tree puts it
    std::initializer_list<const char*> entryPoints;  // every one must be found
};

struct PlugInLibrary {
    void* handle = nullptr;          // null when no candidate opened with every entry point
    std::string searchedFolder;      // the folder of the code that asked, for messages
    std::vector<void*> entryPoints;  // in the request's order, when opened

    template <class Function>
    Function entryPoint(std::size_t index) const {
        return reinterpret_cast<Function>(entryPoints[index]);
    }
};

// Opens the first candidate that loads and has every entry point: beside the code that asks (a
// plug-in in the library folder), in the project's library folder next to the program's folder,
// and, for a program of the build tree, in the build folder given. An opened library is never
// unloaded: what it makes may live until the process ends.
PlugInLibrary openPlugInLibrary(const PlugInLibraryRequest& request);

}  // namespace kavrit
