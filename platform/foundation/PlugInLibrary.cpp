/*
 * Works out the folder its own code was loaded from, lists candidate paths around it and keeps the
 * first library that loads with every requested symbol; a failed search still returns the folder,
 * for the caller's message.
 */
#include "platform/foundation/PlugInLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace kavrit {

namespace {

// The folder of the program or plug-in this code is part of.
std::string folderOfThisCode() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&folderOfThisCode), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    if (path.empty() || path[0] != '/') {
        // The program itself, named as it was started.
        char self[4096];
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0) return {};
        // readlink writes no terminating zero, so the length it returns bounds the string.
        path.assign(self, std::size_t(length));
    }
    return path.substr(0, path.rfind('/'));
}

}  // namespace

PlugInLibrary openPlugInLibrary(const PlugInLibraryRequest& request) {
    PlugInLibrary result{.searchedFolder = folderOfThisCode()};
    const std::string& folder = result.searchedFolder;
    const std::string name = request.fileName;
    std::vector<std::string> candidates = {folder + "/" + name, folder + "/" KAVRIT_PLUGIN_RELATIVE_DIR "/" + name};
    const std::string buildRoot = KAVRIT_BUILD_ROOT;
    if (request.buildFolder && folder.compare(0, buildRoot.size(), buildRoot) == 0)
        candidates.push_back(std::string(request.buildFolder) + "/" + name);
    for (const std::string& path : candidates) {
        // RTLD_NOW makes a library with unresolved functions fail here, where the next candidate
        // can still be tried, not at a later call.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!library) continue;
        // An earlier candidate that lacked a symbol may have left its pointers here.
        result.entryPoints.clear();
        for (const char* symbol : request.entryPoints) result.entryPoints.push_back(dlsym(library, symbol));
        if (std::find(result.entryPoints.begin(), result.entryPoints.end(), nullptr) == result.entryPoints.end()) {
            result.handle = library;
            return result;
        }
        dlclose(library);
    }
    result.entryPoints.clear();
    return result;
}

}  // namespace kavrit
