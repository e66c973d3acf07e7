/*
 * Lists the serial ports present by taking port names from the registry map the drivers keep and
 * joining in device-manager descriptions by name, then sorting by port number. ListComPorts builds
 * the description map once, looks up each name from the device map in it (empty when absent), and
 * sorts with PortNumber as key and the name text as tiebreak. Every lookup failure yields an empty
 * result or a skipped entry, never an error.
 */
#include "ComPortList.h"
#include "WideText.h"

#include <windows.h>

#include <setupapi.h>

#include <algorithm>
#include <map>
#include <string_view>

namespace quorin {

namespace {

// The device setup class "Ports (COM & LPT)".
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// A registry string as read: its length in bytes, without the terminating nulls, which the
// registry does not promise.
std::wstring RegistryText(const wchar_t* data, DWORD bytes) {
    // Integer division drops an odd trailing byte; e.g. 10 bytes "COM3\0" give 5 characters, and
    // the trailing null is then popped, leaving "COM3".
    std::wstring text(data, bytes / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

std::vector<std::string> PortNamesFromDeviceMap() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return names;  // no port has ever been there
    // Only ERROR_NO_MORE_ITEMS ends the walk; a value that fails (such as one longer than the
    // buffers) or is not REG_SZ is skipped and the next index tried.
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        // Both sizes are reset each pass because RegEnumValueW overwrites them: the name's in
        // characters, the data's in bytes.
        DWORD valueNameLength = static_cast<DWORD>(std::size(valueName));
        wchar_t data[256];
        DWORD dataBytes = sizeof data;
        DWORD type = 0;
        const LONG status = RegEnumValueW(key, index, valueName, &valueNameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_SUCCESS && type == REG_SZ)
            names.push_back(Narrow(RegistryText(data, dataBytes)));
    }
    RegCloseKey(key);
    return names;
}

// Port name -> the device's description, for the ports the device manager knows.
std::map<std::string, std::string> DescriptionsFromDeviceManager() {
    std::map<std::string, std::string> descriptions;
    // When the list cannot be had, the map is empty and ports are still listed, without
    // descriptions.
    const HDEVINFO devices = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return descriptions;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const HKEY key =
            SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        wchar_t portName[64];
        DWORD portNameBytes = sizeof portName;
        DWORD type = 0;
        const bool named =
            RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(portName),
                             &portNameBytes) == ERROR_SUCCESS &&
            type == REG_SZ;
        RegCloseKey(key);
        wchar_t description[256];
        // Receives the size written; the text is used only when the property call succeeded.
        DWORD descriptionBytes = 0;
        if (named && SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_DEVICEDESC, &type,
                                                       reinterpret_cast<BYTE*>(description),
                                                       sizeof description, &descriptionBytes)) {
            // Two devices with the same port name: the later one's description wins.
            descriptions[Narrow(RegistryText(portName, portNameBytes))] =
                Narrow(RegistryText(description, descriptionBytes));
        }
    }
    SetupDiDestroyDeviceInfoList(devices);
    return descriptions;
}

// The number of "COM<number>", or none: such names sort after numbered ones, by their text.
unsigned long PortNumber(const std::string& name) {
    // At most 9 digits, so std::stoul stays within 32 bits; "COM" alone or "COMX" fall through.
    if (name.size() > 3 && name.size() <= 12 && name.compare(0, 3, "COM") == 0 &&
        std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::stoul(name.substr(3));
    // The largest value, so unnumbered names sort after every numbered one.
    return ~0UL;
}

}  // namespace

std::vector<ComPortInfo> ListComPorts() {
    const std::map<std::string, std::string> descriptions = DescriptionsFromDeviceManager();
    std::vector<ComPortInfo> ports;
    for (std::string& name : PortNamesFromDeviceMap()) {
        const auto description = descriptions.find(name);
        ports.push_back({std::move(name),
                         description == descriptions.end() ? std::string() : description->second});
    }
    std::sort(ports.begin(), ports.end(), [](const ComPortInfo& a, const ComPortInfo& b) {
        const unsigned long left = PortNumber(a.name);
        const unsigned long right = PortNumber(b.name);
        // Equal keys fall back to text: "COM02" and "COM2" both give 2, and "COM02" comes first.
        return left != right ? left < right : a.name < b.name;
    });
    return ports;
}

}  // namespace quorin
