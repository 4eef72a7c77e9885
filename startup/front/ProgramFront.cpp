// The front of an installed program (kavrit_add_program, cmake/KavritInstall.cmake): answers a lone
// --help, -h or --version from ProgramTexts.h, linking nothing but the C library, so that the answer
// costs no more than a start of the C library; any other command line runs the program itself, with
// the same arguments (argv[0] too), environment and open files, in this process (exec), so that its
// exit status and signals are the caller's. The program is found relative to this executable, never
// through PATH, the environment or argv[0]: beside it in the build folder it was built in
// (KAVRIT_FRONT_BUILD_FOLDER, named KAVRIT_FRONT_BUILT_PROGRAM), else where installing puts it
// (KAVRIT_FRONT_INSTALLED_PROGRAM, relative to this executable's folder).

#include "startup/front/ProgramTexts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <limits.h>
#include <unistd.h>

namespace kavrit {
namespace {

constexpr const ProgramText* kText = programTextNamed(KAVRIT_FRONT_NAME);
static_assert(kText, "every program of kavrit_add_program has its entry in kProgramTexts");

bool is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

// The program this front stands for, or false when its path does not fit.
bool programPath(char (&path)[PATH_MAX]) {
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash) return false;
    *slash = '\0';
    const char* program =
        is(path, KAVRIT_FRONT_BUILD_FOLDER) ? KAVRIT_FRONT_BUILT_PROGRAM : KAVRIT_FRONT_INSTALLED_PROGRAM;
    const std::size_t folder = std::size_t(slash - path);
    const std::size_t name = std::strlen(program);
    if (folder + 1 + name >= sizeof path) return false;
    *slash = '/';
    std::memcpy(slash + 1, program, name + 1);
    return true;
}

// The front's whole run: an answer of its own, else the program in this process.
int runFront(int argc, char** argv) {
    if (argc == 2 && (is(argv[1], "--help") || is(argv[1], "-h"))) {
        std::fputs(kText->help, stdout);
        return 0;
    }
    if (argc == 2 && is(argv[1], "--version")) {
        std::printf("%s %s\n", kText->name, KAVRIT_VERSION);
        return 0;
    }
    char path[PATH_MAX];
    if (!programPath(path)) {
        std::fprintf(stderr, "%s: the program's own path cannot be read\n", kText->name);
        return 127;
    }
    execv(path, argv);
    const int error = errno;
    std::fprintf(stderr, "%s: %s cannot be run: %s\n", kText->name, path, std::strerror(error));
    return error == ENOENT ? 127 : 126;
}

}  // namespace
}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runFront(argc, argv); }
