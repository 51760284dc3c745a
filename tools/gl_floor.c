/* The least a windowed OpenGL program can do. Without arguments: open an SDL window with the game's kind
 * of context, clear it once and swap, then print the wall-clock time and quit; what this takes on a
 * machine is the floor under any game's launch to its first frame (and its memory) there.
 *
 * With --frames N: N frames as fast as the driver allows of a full-screen textured quad and a lit mesh of
 * 20,000 triangles, the least a 3D ride's frame asks of the driver: the floor under its frame cost.
 *
 *   cc -O2 -o gl_floor tools/gl_floor.c $(sdl2-config --cflags --libs) -lGL -lm
 */
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>

static GLuint program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    const char* src[2] = {vs, fs};
    GLenum kind[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
        GLuint s = glCreateShader(kind[i]);
        glShaderSource(s, 1, &src[i], NULL);
        glCompileShader(s);
        glAttachShader(p, s);
    }
    glLinkProgram(p);
    return p;
}

static const char* quadVs =
    "#version 330 core\n"
    "out vec2 uv;\n"
    "void main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;\n"
    "  uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.999, 1.0); }\n";
static const char* quadFs =
    "#version 330 core\n"
    "in vec2 uv; uniform sampler2D tex; out vec4 color;\n"
    "void main() { color = texture(tex, uv * 4.0); }\n";
static const char* meshVs =
    "#version 330 core\n"
    "layout(location = 0) in vec3 pos; uniform float t; out vec3 n;\n"
    "void main() { float c = cos(t), s = sin(t); vec3 p = vec3(c * pos.x + s * pos.z, pos.y, c * pos.z - s * "
    "pos.x);\n"
    "  n = p; gl_Position = vec4(p.x * 0.5, p.y * 0.9, p.z * 0.1 + 0.5, 1.0); }\n";
static const char* meshFs =
    "#version 330 core\n"
    "in vec3 n; out vec4 color;\n"
    "void main() { float l = max(dot(normalize(n), normalize(vec3(0.4, 0.8, -0.5))), 0.0);\n"
    "  color = vec4(vec3(0.2) + vec3(0.9, 0.8, 0.6) * l, 1.0); }\n";

/* A sphere of 100 x 100 quads: 20,000 triangles. */
static GLsizei sphere(void) {
    enum { N = 100 };
    float* v = malloc(sizeof(float) * 3 * 6 * N * N);
    GLsizei k = 0;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            int corner[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (int c = 0; c < 6; ++c) {
                float a = (float)(i + corner[c][0]) / N * 3.14159265f;
                float b = (float)(j + corner[c][1]) / N * 6.2831853f;
                v[k * 3] = sinf(a) * cosf(b);
                v[k * 3 + 1] = cosf(a);
                v[k * 3 + 2] = sinf(a) * sinf(b);
                ++k;
            }
        }
    GLuint buffer;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(sizeof(float) * 3 * (size_t)k), v, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, 0);
    glEnableVertexAttribArray(0);
    free(v);
    return k;
}

int main(int argc, char** argv) {
    long frames = argc > 2 && strcmp(argv[1], "--frames") == 0 ? atol(argv[2]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "gl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("gl_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                                          720, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "gl_floor: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
    struct timeval now;
    gettimeofday(&now, NULL);
    printf("%.6f\n", now.tv_sec + now.tv_usec / 1e6);
    fflush(stdout);
    if (frames > 0) {
        SDL_GL_SetSwapInterval(0);
        GLuint quad = program(quadVs, quadFs), mesh = program(meshVs, meshFs), vao[2], tex;
        glGenVertexArrays(2, vao);
        unsigned char* texels = malloc(256 * 256 * 4);
        for (int i = 0; i < 256 * 256 * 4; ++i) texels[i] = (unsigned char)((i * 37) ^ (i >> 9));
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        free(texels);
        glBindVertexArray(vao[1]);
        GLsizei vertices = sphere();
        GLint t = glGetUniformLocation(mesh, "t");
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);  // a closed mesh: its far side is never shaded, as in any game
        for (long f = 0; f < frames; ++f) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glUseProgram(mesh);
            glUniform1f(t, (float)f * 0.01f);
            glBindVertexArray(vao[1]);
            glDrawArrays(GL_TRIANGLES, 0, vertices);
            glUseProgram(quad);
            glBindVertexArray(vao[0]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            SDL_GL_SwapWindow(window);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
