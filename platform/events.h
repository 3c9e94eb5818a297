// The window-message vocabulary of the platform layer: message codes, their wParam/lParam packing,
// mouse-key flags and virtual-key codes, with the values the engine's window procedures expect.
// The SDL backend translates its events into these; the engine never sees SDL events.
#pragma once

#include <cstdint>

namespace brio::platform {

/// Opaque window handle; each backend hands out its own objects behind it.
struct WindowObject;
using HWindow = WindowObject*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct Message {
    HWindow window = nullptr;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// Message codes.
constexpr std::uint32_t WM_DESTROY = 2;
constexpr std::uint32_t WM_MOVE = 3;
constexpr std::uint32_t WM_SIZE = 5;
constexpr std::uint32_t WM_CLOSE = 16;
constexpr std::uint32_t WM_QUIT = 18;
constexpr std::uint32_t WM_ERASEBKGND = 20;
constexpr std::uint32_t WM_ENDSESSION = 22;
constexpr std::uint32_t WM_ACTIVATEAPP = 28;
constexpr std::uint32_t WM_KEYDOWN = 256;
constexpr std::uint32_t WM_KEYUP = 257;
constexpr std::uint32_t WM_CHAR = 258;
constexpr std::uint32_t WM_DEADCHAR = 259;
constexpr std::uint32_t WM_SYSKEYDOWN = 260;
constexpr std::uint32_t WM_SYSKEYUP = 261;
constexpr std::uint32_t WM_MOUSEMOVE = 512;
constexpr std::uint32_t WM_LBUTTONDOWN = 513;
constexpr std::uint32_t WM_LBUTTONUP = 514;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 515;
constexpr std::uint32_t WM_RBUTTONDOWN = 516;
constexpr std::uint32_t WM_RBUTTONUP = 517;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 518;
constexpr std::uint32_t WM_MBUTTONDOWN = 519;
constexpr std::uint32_t WM_MBUTTONUP = 520;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 521;
constexpr std::uint32_t WM_MOUSEWHEEL = 522;

// wParam of WM_SIZE.
constexpr WParam SIZE_RESTORED = 0;
constexpr WParam SIZE_MINIMIZED = 1;
constexpr WParam SIZE_MAXIMIZED = 2;

// Mouse-key flags in the low word of the mouse messages' wParam.
constexpr std::uint32_t MK_LBUTTON = 0x0001;
constexpr std::uint32_t MK_RBUTTON = 0x0002;
constexpr std::uint32_t MK_SHIFT = 0x0004;
constexpr std::uint32_t MK_CONTROL = 0x0008;
constexpr std::uint32_t MK_MBUTTON = 0x0010;

/// One notch of the mouse wheel.
constexpr int WHEEL_DELTA = 120;

// Bits of the key messages' lParam above the repeat count (bits 0 to 15) and the scan code (16 to 23).
constexpr std::uint32_t KeyExtendedBit = 1u << 24;
constexpr std::uint32_t KeyContextBit = 1u << 29;     // Alt was down
constexpr std::uint32_t KeyPreviousBit = 1u << 30;    // the key was down before
constexpr std::uint32_t KeyTransitionBit = 1u << 31;  // the key is being released

// Virtual-key codes. Letters and digits are their upper-case character codes ('A' 65, '0' 48).
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;  // ... VK_NUMPAD9 = 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;  // ... VK_F12 = 0x7B
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // backslash |
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
/// Number of virtual-key codes.
constexpr int VirtualKeyCount = 256;

// Packing of two 16-bit halves.
constexpr std::uint32_t LoWord(std::uintptr_t value) {
    return static_cast<std::uint32_t>(value & 0xFFFF);
}
constexpr std::uint32_t HiWord(std::uintptr_t value) {
    return static_cast<std::uint32_t>((value >> 16) & 0xFFFF);
}
constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(low) & 0xFFFF) | ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16)));
}
constexpr WParam MakeWParam(int low, int high) {
    return static_cast<WParam>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16));
}
/// Signed coordinates of a point packed into lParam.
constexpr int GetXLParam(LParam value) {
    return static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(value)));
}
constexpr int GetYLParam(LParam value) {
    return static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(value)));
}
/// Signed wheel delta in the high word of WM_MOUSEWHEEL's wParam.
constexpr int GetWheelDeltaWParam(WParam value) {
    return static_cast<std::int16_t>(HiWord(value));
}

}  // namespace brio::platform
