#include "files/PhotoLoader.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

/* Start-up of the real program, as a user starts it with a photo: from the launch of a fresh
   process to the first rendered picture painted in its window (the program's render log says
   "First picture painted"). Needs an X display (xvfb-run). The photo is MUROVEL_BENCH_PHOTO,
   or the sample photo (1600 x 1000) when it is unset. The settings and presets live in a scratch
   folder made once per run; one launch before the timed ones installs the presets, as the first
   launch after installing the program does. */
namespace
{
juce::File benchPhoto()
{
    if (const char* path = std::getenv ("MUROVEL_BENCH_PHOTO"); path != nullptr && *path != 0)
        return juce::File (path);
    return juce::File (MUROVEL_SOURCE_DIR).getChildFile ("resources/sample/Dune.jpg");
}

/** Launches the program on the photo and answers the seconds until its first picture was
    painted, or a negative number when it never said so within a minute. */
double launchUntilFirstPicture (const juce::File& photo, const juce::File& scratch)
{
    int out[2];
    if (pipe (out) != 0)
        return -1.0;

    const auto data = scratch.getFullPathName().toStdString();
    const auto runtime = scratch.getChildFile ("run").getFullPathName().toStdString();
    setenv ("XDG_DATA_HOME", data.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", data.c_str(), 1);
    setenv ("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose (&actions, out[0]);

    const std::string program = MUROVEL_PROGRAM_PATH, path = photo.getFullPathName().toStdString();
    char* const arguments[] = { const_cast<char*> (program.c_str()), const_cast<char*> (path.c_str()), nullptr };

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool spawned = posix_spawn (&child, program.c_str(), &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    close (out[1]);

    double seconds = -1.0;
    std::string lines;
    const auto deadline = start + std::chrono::seconds (60);
    while (spawned && seconds < 0.0 && std::chrono::steady_clock::now() < deadline)
    {
        pollfd wait { out[0], POLLIN, 0 };
        if (poll (&wait, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const auto got = read (out[0], buffer, sizeof (buffer));
        if (got <= 0)
            break;
        lines.append (buffer, (size_t) got);
        if (lines.find ("First picture painted") != std::string::npos)
            seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    close (out[0]);
    if (spawned)
    {
        kill (child, SIGKILL);
        waitpid (child, nullptr, 0);
    }
    return seconds;
}
} // namespace

static void BM_StartUpToFirstPaintedPicture (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs an X display (run under xvfb-run)");
        return;
    }
    const auto photo = benchPhoto();
    juce::TemporaryFile scratchName;
    const auto scratch = scratchName.getFile();
    scratch.getChildFile ("run").createDirectory();
    chmod (scratch.getChildFile ("run").getFullPathName().toRawUTF8(), 0700);

    if (launchUntilFirstPicture (photo, scratch) < 0.0)
    {
        state.SkipWithError ("the program showed no picture");
        return;
    }
    for (auto _ : state)
    {
        const double seconds = launchUntilFirstPicture (photo, scratch);
        if (seconds < 0.0)
        {
            state.SkipWithError ("the program showed no picture");
            break;
        }
        state.SetIterationTime (seconds);
    }
    scratch.deleteRecursively();
}
BENCHMARK (BM_StartUpToFirstPaintedPicture)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);

// The decode of the same photo as opening it does (header, pixels, EXIF and resolution), in
// this process: the part of the start-up that compares with libvips' decode.
static void BM_OpenBenchPhoto (benchmark::State& state)
{
    const auto photo = benchPhoto();
    for (auto _ : state)
    {
        LoadedPhoto loaded;
        if (const auto opened = photoLoader::load (photo, loaded); opened.failed())
        {
            state.SkipWithError (opened.getMessage().toRawUTF8());
            break;
        }
        benchmark::DoNotOptimize (loaded.image);
    }
}
BENCHMARK (BM_OpenBenchPhoto)->Unit (benchmark::kMillisecond)->UseRealTime();
