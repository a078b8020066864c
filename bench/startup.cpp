// Measures how a desktop program starts and idles: the time until its first top-level window is
// mapped, its resident memory 3 s later and its CPU use over the next 10 idle seconds. Each run
// gets a fresh HOME (with its XDG folders inside), so no settings or caches from an earlier run
// help, and all runs share one private Xvfb, so nothing else draws or maps windows meanwhile.
// Prints the medians on one line:
//   startup_ms=<median> rss_kb=<median> idle_cpu_pct=<median>
// Usage: startup [--runs N] [--minimised] -- <command> [args...]
// --minimised runs a window manager (openbox) on the Xvfb and has it minimise the program's
// window, as a taskbar would, before the idle CPU use is taken.
// The command is an argument so the same figures can be taken for another program.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMapTimeoutMs = 30000;
constexpr int kSettleMs = 3000;
constexpr int kIdleMs = 10000;

// Kept global so the signal handler and every error path can stop them.
volatile pid_t g_xvfb = -1;
volatile pid_t g_child = -1;
volatile pid_t g_wm = -1;
std::string g_home; // the current run's temporary HOME, removed on errors too
char g_homeC[4096]; // the same for the signal handler, which must not touch std::string

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void SleepMs(int ms) { usleep(useconds_t(ms) * 1000); }

// The child runs in its own process group so helpers it starts die with it.
void KillChild()
{
    const pid_t pid = g_child;
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // stragglers in the group
            g_child = -1;
            return;
        }
        SleepMs(50);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    g_child = -1;
}

void StopWm()
{
    const pid_t pid = g_wm;
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    g_wm = -1;
}

void StopXvfb()
{
    const pid_t pid = g_xvfb;
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            g_xvfb = -1;
            return;
        }
        SleepMs(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    g_xvfb = -1;
}

[[noreturn]] void Fail(const std::string &msg)
{
    std::fprintf(stderr, "startup: %s\n", msg.c_str());
    KillChild();
    StopWm();
    StopXvfb();
    if (!g_home.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_home, ec);
    }
    std::exit(1);
}

void OnSignal(int sig)
{
    // Only async-signal-safe calls here: do not leave an Xvfb or a game behind on Ctrl+C.
    if (g_child > 0)
        kill(-g_child, SIGKILL);
    if (g_wm > 0)
        kill(g_wm, SIGKILL);
    if (g_xvfb > 0)
        kill(g_xvfb, SIGTERM);
    if (g_homeC[0]) {
        // fork and execve are safe here, unlike removing the folder tree ourselves.
        char rm[] = "/bin/rm", rf[] = "-rf";
        char *args[] = {rm, rf, g_homeC, nullptr};
        char *env[] = {nullptr};
        const pid_t pid = fork();
        if (pid == 0)
            execve(rm, args, env);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
    _exit(128 + sig);
}

bool DisplayInUse(int n)
{
    struct stat st;
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
    return stat(lock.c_str(), &st) == 0 || stat(sock.c_str(), &st) == 0;
}

// Starts a helper program with its output thrown away (on the display, if one is given); exit
// status 127 says it could not be run.
pid_t SpawnSilent(std::vector<const char *> argv, const char *display = nullptr)
{
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork failed");
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (display)
            setenv("DISPLAY", display, 1);
        execvp(argv[0], const_cast<char *const *>(argv.data()));
        _exit(127);
    }
    return pid;
}

// Starts Xvfb on the first display that looks free and waits until it accepts connections. If
// another server grabbed the same number in between, Xvfb exits and the next number is tried.
// The returned connection stays open until the end: Xvfb resets whenever its last client leaves,
// and a program launched during such a reset could not connect.
std::string StartXvfb(xcb_connection_t **conn)
{
    for (int n = 70; n < 200; ++n) {
        if (DisplayInUse(n))
            continue;
        const std::string display = ":" + std::to_string(n);
        const pid_t pid = SpawnSilent({"Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        g_xvfb = pid;
        const auto t0 = Clock::now();
        while (MsSince(t0) < 10000) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                g_xvfb = -1;
                if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                    Fail("cannot run Xvfb (is the xvfb package installed?)");
                break; // display taken after all; try the next one
            }
            xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
            if (!xcb_connection_has_error(c)) {
                *conn = c;
                return display;
            }
            xcb_disconnect(c);
            SleepMs(20);
        }
        if (g_xvfb > 0)
            Fail("Xvfb on " + display + " did not accept connections within 10 s");
    }
    Fail("no free X display number found");
}

std::string MakeHome()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/plk-startup-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        Fail("cannot create a temporary home: " + std::string(std::strerror(errno)));
    for (const char *sub : {"/.config", "/.local/share", "/.cache"})
        std::filesystem::create_directories(tmpl + sub);
    return tmpl;
}

pid_t Launch(const std::vector<char *> &argv, const std::string &home, const std::string &display)
{
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork failed");
    if (pid == 0) {
        setpgid(0, 0);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        setenv("DISPLAY", display.c_str(), 1);
        // Otherwise a toolkit may prefer the session's Wayland server over our Xvfb.
        unsetenv("WAYLAND_DISPLAY");
        // Our stdout carries only the result line; the program's chatter goes to stderr.
        dup2(2, 1);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "startup: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid); // also from here, so the group exists before we might signal it
    return pid;
}

bool Alive(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

long ReadRssKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// utime+stime of the whole process in clock ticks. The process-level stat line is the kernel's
// sum over all its threads, including threads that ended during the measurement, which reading
// /proc/<pid>/task/*/stat would miss.
long long ReadCpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may contain spaces and parentheses; fields start after the last ')'.
    const size_t close = all.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(all.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    // After the name: state(3) ... utime is field 14, stime 15.
    for (int field = 3; field <= 15 && fields >> f; ++field) {
        if (field == 14)
            utime = std::atoll(f.c_str());
        else if (field == 15)
            stime = std::atoll(f.c_str());
    }
    return utime + stime;
}

// Starts openbox on the display and waits until it manages it (it names itself on the root).
void StartWm(const std::string &display, xcb_connection_t *c)
{
    const pid_t pid = SpawnSilent({"openbox", "--sm-disable"}, display.c_str());
    g_wm = pid;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto t0 = Clock::now();
    while (MsSince(t0) < 10000) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            g_wm = -1;
            Fail("cannot run openbox (is the openbox package installed?)");
        }
        const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool up = r && xcb_get_property_value_length(r) == 4;
        std::free(r);
        if (up)
            return;
        SleepMs(50);
    }
    Fail("openbox did not manage the display within 10 s");
}

// Asks the window manager to minimise the first window it manages, as a taskbar does.
void MinimiseClient(xcb_connection_t *c)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t list = Atom(c, "_NET_CLIENT_LIST");
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 64), nullptr);
    if (!r || xcb_get_property_value_length(r) < 4) {
        std::free(r);
        Fail("the window manager manages no window to minimise");
    }
    const xcb_window_t client = *static_cast<const xcb_window_t *>(xcb_get_property_value(r));
    std::free(r);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = client;
    ev.type = Atom(c, "WM_CHANGE_STATE");
    ev.data.data32[0] = 3; // IconicState
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

struct Sample {
    double startupMs = 0;
    long rssKb = 0;
    double idleCpuPct = 0;
};

Sample RunOnce(const std::vector<char *> &argv, const std::string &display, xcb_connection_t *c, bool minimise)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Selecting this before the launch means no map of a new top-level window can slip past.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t *err =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
    if (err) {
        std::free(err);
        Fail("cannot watch the root window");
    }
    // Maps and unmaps of the previous run must not count for this one.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // round trip
    while (xcb_generic_event_t *ev = xcb_poll_for_event(c))
        std::free(ev);

    const std::string home = MakeHome();
    g_home = home;
    std::snprintf(g_homeC, sizeof g_homeC, "%s", home.c_str());
    const auto t0 = Clock::now();
    const pid_t pid = Launch(argv, home, display);
    g_child = pid;

    // Blocks on the X connection; the short poll timeout only serves to notice a program that
    // quits before showing anything.
    bool mapped = false;
    const int fd = xcb_get_file_descriptor(c);
    while (!mapped) {
        const double elapsed = MsSince(t0);
        if (elapsed > kMapTimeoutMs)
            Fail("no window was mapped within 30 s");
        if (!Alive(pid)) {
            g_child = -1;
            Fail("the program exited before mapping a window");
        }
        while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
            if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(ev);
                if (map->event == root)
                    mapped = true;
            }
            std::free(ev);
            if (mapped)
                break;
        }
        if (mapped)
            break;
        if (xcb_connection_has_error(c))
            Fail("lost the connection to " + display);
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 50);
    }
    Sample s;
    s.startupMs = MsSince(t0);

    SleepMs(kSettleMs);
    if (!Alive(pid)) {
        g_child = -1;
        Fail("the program exited during the settle time");
    }
    s.rssKb = ReadRssKb(pid);
    if (minimise) {
        MinimiseClient(c);
        SleepMs(1000);
    }

    const long long ticks0 = ReadCpuTicks(pid);
    const auto idle0 = Clock::now();
    SleepMs(kIdleMs);
    const long long ticks1 = ReadCpuTicks(pid);
    const double idleSec = MsSince(idle0) / 1000.0;
    if (!Alive(pid) || ticks0 < 0 || ticks1 < 0) {
        g_child = -1;
        Fail("the program exited during the idle measurement");
    }
    s.idleCpuPct = 100.0 * double(ticks1 - ticks0) / double(sysconf(_SC_CLK_TCK)) / idleSec;

    KillChild();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    g_home.clear();
    g_homeC[0] = 0;
    return s;
}

template <typename T> double Median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2.0;
}

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: startup [--runs N] [--minimised] -- <command> [args...]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    bool minimise = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--minimised") {
            minimise = true;
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
            if (runs < 1)
                Usage();
        } else {
            Usage();
        }
    }
    if (i >= argc)
        Usage();
    std::vector<char *> command(argv + i, argv + argc);
    command.push_back(nullptr);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    xcb_connection_t *conn = nullptr;
    const std::string display = StartXvfb(&conn);
    if (minimise)
        StartWm(display, conn);
    std::vector<double> startup, cpu;
    std::vector<long> rss;
    for (int r = 0; r < runs; ++r) {
        const Sample s = RunOnce(command, display, conn, minimise);
        std::fprintf(stderr, "run %d: startup_ms=%.0f rss_kb=%ld idle_cpu_pct=%.2f\n", r + 1,
                     s.startupMs, s.rssKb, s.idleCpuPct);
        startup.push_back(s.startupMs);
        rss.push_back(s.rssKb);
        cpu.push_back(s.idleCpuPct);
    }
    xcb_disconnect(conn);
    StopWm();
    StopXvfb();
    std::printf("startup_ms=%.0f rss_kb=%.0f idle_cpu_pct=%.2f\n", Median(startup), Median(rss),
                Median(cpu));
    return 0;
}
