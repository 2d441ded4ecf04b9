#include "engine/platform/ExecutableDir.h"

#include <SDL.h>

namespace engine {

std::filesystem::path executableDir() {
    // SDL resolves the real file (through symlinks) and needs no SDL_Init.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
}

}  // namespace engine
