/* The reference for bench/apply_growth.sh: a bare SDL program that opens
   an 800 x 600 window with the "opengl" renderer, draws a second of frames,
   then closes and reopens both, printing its resident memory after each
   opening. What it grows by is the window system's and the driver's own
   share of reopening a display; a program's growth beyond it is its own.
   Usage: sdl_reopen [TIMES] */
#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static double ResidentMb(void) {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = 0;
  if (!f) return 0;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  fclose(f);
  return kb / 1024.0;
}

int main(int argc, char** argv) {
  const int times = argc > 1 ? atoi(argv[1]) : 5;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  for (int i = 0; i <= times; ++i) {
    SDL_Window* window = SDL_CreateWindow("sdl_reopen", 0, 0, 800, 600, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!renderer) return 1;
    SDL_RenderSetLogicalSize(renderer, 1280, 960);
    for (int frame = 0; frame < 60; ++frame) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_SetRenderDrawColor(renderer, (Uint8)(frame * 4), 40, 80, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      SDL_Delay(16);
    }
    printf("%s %d: %.1f MB\n", i == 0 ? "opened" : "reopened", i, ResidentMb());
    fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return 0;
}
