// Runs one command line exactly as given and waits until it and every process
// it started have ended. The installer tests need both: Wine rebuilds a
// program's command line from its Unix arguments (quoting a whole argument
// that holds a space, which hides a "/OPTION=" from NSIS), and an NSIS
// uninstaller starts a copy of itself and returns before that copy has run.
//
//   installer_launcher.exe "COMMAND LINE" [TIMEOUT_SECONDS]
//
// Exit status: the first nonzero exit status among the processes in the order
// they started, else 0; 124 when the time-out (default 120 s) ended them all;
// 125 when the command could not be started.
//
// Wine starts its desktop process (explorer.exe /desktop) from the first
// program that needs a desktop when none runs, and ends it some 20 s after
// the last one left. Started from a program in the job it would be in the
// job too: the wait would last until it ends, and its exit status would be
// taken for the command's, depending on whether the desktop of an earlier
// program was still there. The launcher opens the desktop itself first.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kTimedOut = 124;
constexpr int kNotStarted = 125;

int fail(const char* what) {
    std::fprintf(stderr, "installer_launcher: %s failed (error %lu)\n", what, GetLastError());
    return kNotStarted;
}

// The job's processes: every one is opened when the job reports it, so that
// its exit status can still be read after it has ended.
struct Processes {
    std::vector<HANDLE> handles;
    void add(HANDLE process) { handles.push_back(process); }
    void open(DWORD id) {
        if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id)) add(process);
    }
    int firstFailure() const {
        for (HANDLE process : handles) {
            DWORD status = 0;
            if (GetExitCodeProcess(process, &status) && status != 0) return static_cast<int>(status);
        }
        return 0;
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: installer_launcher \"COMMAND LINE\" [TIMEOUT_SECONDS]\n");
        return kNotStarted;
    }
    const DWORD timeoutMs = (argc == 3 ? static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) : 120) * 1000;

    if (GetDesktopWindow() == nullptr) return fail("opening the desktop");

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    if (job == nullptr || port == nullptr) return fail("creating the job");
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job, port};
    if (!SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &association, sizeof association))
        return fail("SetInformationJobObject");

    std::wstring commandLine = argv[1];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &started))
        return fail("CreateProcess");
    // Suspended until it is in the job, so that every process it starts is in it too.
    if (!AssignProcessToJobObject(job, started.hProcess)) {
        TerminateProcess(started.hProcess, kNotStarted);
        return fail("AssignProcessToJobObject");
    }
    Processes processes;
    processes.add(started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);

    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            std::fprintf(stderr, "installer_launcher: time-out, ending the job\n");
            TerminateJobObject(job, kTimedOut);
            return kTimedOut;
        }
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED detail = nullptr;
        if (!GetQueuedCompletionStatus(port, &message, &key, &detail, static_cast<DWORD>(deadline - now))) continue;
        const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        if (message == JOB_OBJECT_MSG_NEW_PROCESS && id != started.dwProcessId) processes.open(id);
        if (message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) break;
    }
    return processes.firstFailure();
}
