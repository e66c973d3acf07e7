#include "ComPort.h"
#include "WideText.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace quorin {

namespace {

// The system's texts for the port's failures.
constexpr char kNoSuchPort[] = "Спроба відкрити неіснуючий СОМ-порт";
constexpr char kPortInUse[] = "Порт зайнятий іншою програмою";
constexpr char kWriteFailed[] = "Помилка запису в порт";
constexpr char kReadFailed[] = "Помилка читання з порта";
constexpr char kPurgeFailed[] = "Помилка функції PurgeComm";
constexpr char kStateFailed[] = "Помилка функції SetCommState";
constexpr char kTimeoutsFailed[] = "Помилка функції SetCommTimeouts";
constexpr char kBuffersFailed[] = "Помилка функції SetupComm";
constexpr char kErrorsFailed[] = "Помилка функції ClearCommError";
constexpr char kChangeWhileOpen[] = "Неможна змінювати властивості, доки порт відкритий";

// A waiting read ends once the line has been quiet this long after its first byte.
constexpr DWORD kReadGapMs = 1;

HANDLE AsHandle(void* handle) {
    return static_cast<HANDLE>(handle);
}

}  // namespace

std::string WindowsErrorText(unsigned long code) {
    wchar_t buffer[512];
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' ||
                          buffer[length - 1] == L' '))
        --length;
    std::string text = length > 0 ? Narrow({buffer, length}) : std::string("Windows error");
    return text + " (" + std::to_string(code) + ")";
}

ComPort::~ComPort() {
    close();
}

bool ComPort::open(std::string_view name, std::uint32_t baudRate) {
    if (isOpen())
        return fail(kChangeWhileOpen, nullptr);
    error_.clear();
    systemError_.clear();
    // COM10 and above are reachable only through the device namespace, which serves COM1 too.
    name_ = name;
    std::string path(name);
    if (path.rfind("\\\\.\\", 0) != 0)
        path.insert(0, "\\\\.\\");
    // No sharing: the port is this program's alone while open.
    const HANDLE handle = CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        switch (code) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
                return fail(kNoSuchPort, "CreateFileW", code);
            // Windows refuses a port another program holds as access denied.
            case ERROR_ACCESS_DENIED:
            case ERROR_SHARING_VIOLATION:
            case ERROR_BUSY:
                return fail(kPortInUse, "CreateFileW", code);
            default:
                return fail(std::string(name) + ": " + WindowsErrorText(code), "CreateFileW", code);
        }
    }
    handle_ = handle;
    readWait_ = std::chrono::milliseconds(-1);

    // What fails from here releases the half-opened port before it is reported.
    const auto abandon = [this](const char* text, const char* call) {
        fail(text, call);
        CloseHandle(AsHandle(handle_));
        handle_ = nullptr;
        return false;
    };
    if (!SetupComm(handle, kDriverBufferSize, kDriverBufferSize))
        return abandon(kBuffersFailed, "SetupComm");
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb))
        return abandon(kStateFailed, "GetCommState");
    dcb.BaudRate = baudRate;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // A framing or overrun error must not stop every later read until it is cleared: the frame's
    // checksum rejects what it spoiled.
    dcb.fAbortOnError = FALSE;
    // Raised while open, lowered by close().
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(handle, &dcb))
        return abandon(kStateFailed, "SetCommState");
    if (!setReadWait(std::chrono::milliseconds(0))) {
        CloseHandle(handle);
        handle_ = nullptr;
        return false;
    }
    // Bytes that came while nobody had the port open would otherwise arrive now.
    if (!PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT))
        return abandon(kPurgeFailed, "PurgeComm");
    return true;
}

void ComPort::close() {
    if (!isOpen())
        return;
    const HANDLE handle = AsHandle(handle_);
    // Pseudo-terminals and some adapters have no modem lines; a port that is going anyway is let
    // go whatever these say.
    EscapeCommFunction(handle, CLRDTR);
    EscapeCommFunction(handle, CLRRTS);
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    CloseHandle(handle);
    handle_ = nullptr;
}

bool ComPort::isOpen() const {
    return handle_ != nullptr;
}

bool ComPort::write(std::string_view bytes) {
    error_.clear();
    systemError_.clear();
    if (!isOpen())
        return fail(kWriteFailed, nullptr);
    if (bytes.size() > MAXDWORD / 2)
        return fail(kWriteFailed, nullptr);
    // One call, bounded by the write time-outs set with every read wait.
    const auto size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), bytes.data(), size, &written, nullptr))
        return fail(kWriteFailed, "WriteFile");
    if (written != size) {
        SetLastError(ERROR_TIMEOUT);
        return fail(kWriteFailed, "WriteFile");
    }
    return true;
}

ComPort::ReadOutcome ComPort::readSome(std::string& out, std::chrono::milliseconds timeout) {
    error_.clear();
    systemError_.clear();
    if (!isOpen()) {
        fail(kReadFailed, nullptr);
        return ReadOutcome::Failed;
    }
    const HANDLE handle = AsHandle(handle_);
    DWORD lineErrors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle, &lineErrors, &status)) {
        fail(kErrorsFailed, "ClearCommError");
        return ReadOutcome::Failed;
    }
    // What is there is taken at once; only an empty queue waits, and only for the first bytes.
    const auto wait = status.cbInQue > 0 ? std::chrono::milliseconds(0)
                                         : std::max(timeout, std::chrono::milliseconds(0));
    if (!setReadWait(wait))
        return ReadOutcome::Failed;
    char buffer[kDriverBufferSize];
    DWORD count = 0;
    if (!ReadFile(handle, buffer, sizeof buffer, &count, nullptr)) {
        fail(kReadFailed, "ReadFile");
        return ReadOutcome::Failed;
    }
    if (count == 0)
        return ReadOutcome::Silence;
    out.append(buffer, count);
    return ReadOutcome::Bytes;
}

bool ComPort::discardInput() {
    error_.clear();
    systemError_.clear();
    if (!isOpen())
        return fail(kPurgeFailed, nullptr);
    if (!PurgeComm(AsHandle(handle_), PURGE_RXCLEAR | PURGE_RXABORT))
        return fail(kPurgeFailed, "PurgeComm");
    return true;
}

std::size_t ComPort::queuedInput() {
    DWORD lineErrors = 0;
    COMSTAT status{};
    if (!isOpen() || !ClearCommError(AsHandle(handle_), &lineErrors, &status))
        return 0;
    return status.cbInQue;
}

bool ComPort::setReadWait(std::chrono::milliseconds wait) {
    if (wait == readWait_)
        return true;
    COMMTIMEOUTS timeouts{};
    if (wait.count() == 0) {
        // Returns at once with whatever has arrived.
        timeouts.ReadIntervalTimeout = MAXDWORD;
    } else {
        // Waits up to `wait` for the first byte, then ends as soon as the line is quiet. (Windows'
        // own "return at the first byte" setting, a multiplier of MAXDWORD, is not honoured by
        // Wine, which then waits out the whole constant.)
        timeouts.ReadIntervalTimeout = kReadGapMs;
        timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(
            std::min<std::chrono::milliseconds::rep>(wait.count(), MAXDWORD - 1));
    }
    timeouts.WriteTotalTimeoutMultiplier = static_cast<DWORD>(kWriteTimeoutPerByte.count());
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(kWriteTimeout.count());
    if (!SetCommTimeouts(AsHandle(handle_), &timeouts)) {
        readWait_ = std::chrono::milliseconds(-1);
        return fail(kTimeoutsFailed, "SetCommTimeouts");
    }
    readWait_ = wait;
    return true;
}

bool ComPort::fail(std::string text, const char* call) {
    return fail(std::move(text), call, GetLastError());
}

bool ComPort::fail(std::string text, const char* call, unsigned long code) {
    error_ = std::move(text);
    systemError_ = call ? std::string(call) + " on " + name_ + ": " + WindowsErrorText(code) : "";
    return false;
}

}  // namespace quorin
