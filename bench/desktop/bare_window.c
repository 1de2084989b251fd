/* The smallest SDL2 game shape: a 540 x 960 window with a renderer that presents a cleared
 * frame ten times a second, until it is closed. The yardstick for the desktop comparison. */
#include <SDL2/SDL.h>
#include <stdio.h>

int main(void) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare SDL2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    int first = 1;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                goto done;
        }
        SDL_SetRenderDrawColor(renderer, 20, 20, 60, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (first) {
            first = 0;
            fprintf(stderr, "first frame shown after %.1f ms\n",
                    (SDL_GetPerformanceCounter() - start) * 1000.0 / SDL_GetPerformanceFrequency());
        }
        SDL_Delay(100);
    }
done:
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
