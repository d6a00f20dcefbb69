/*
 * Turns SDL events into key state, UI pointer and scroll calls and typed text, and queues
 * synthetic events that take the same way in. OnEvent is the receiving end: FromSdl translates
 * keys, ToScreen positions, and text goes to the first focused field that Focused finds among the
 * canvases. The Push methods are the sending end and apply the inverse conversions, ToSdl and
 * ToWindow, before the event joins SDL's queue. They take effect only once the queued event
 * reaches OnEvent.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UI.h"
#include "platform/window/WindowImpl.h"

namespace platform {
namespace {

// Keys whose SDL code differs from the game's, or that share a game key.
constexpr std::pair<SDL_Keycode, KeyCode> kKeys[] = {
    {SDLK_UP, KeyCode::UpArrow},       {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_KP_ENTER, KeyCode::Return},
};

KeyCode FromSdl(SDL_Keycode sym) {
    // Letters, digits, Backspace, Tab, Return, Escape and Space share their (ASCII) codes.
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9) ||
        sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_RETURN || sym == SDLK_ESCAPE ||
        sym == SDLK_SPACE)
        return static_cast<KeyCode>(sym);
    // Both enumerations are taken to number F1 to F12 without gaps, so F3 maps as F1 plus 2.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    for (auto [sdl, key] : kKeys)
        if (sdl == sym) return key;
    return KeyCode::None;
}

SDL_Keycode ToSdl(KeyCode key) {
    int k = static_cast<int>(key);
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
        return SDLK_F1 + (k - static_cast<int>(KeyCode::F1));
    // Two SDL keys lead to Return, so the keypad one is skipped here; Return then falls through to
    // the cast below, which gives SDLK_RETURN.
    for (auto [sdl, game] : kKeys)
        if (game == key && sdl != SDLK_KP_ENTER) return sdl;
    return static_cast<SDL_Keycode>(k);
}

// Depth-first search: an object is tested before its children, and a dead or inactive one hides
// its whole subtree, so a focused field below it is not found.
InputField* FocusedField(GameObject* object) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) return nullptr;
    if (auto* field = object->GetComponent<InputField>(); field && field->IsFocused()) return field;
    for (int i = 0; i < object->transform.ChildCount(); ++i)
        if (InputField* f = FocusedField(object->transform.GetChild(i)->gameObject)) return f;
    return nullptr;
}

}  // namespace

// Window coordinates (points, y downwards) to screen pixels (y upwards), and back.
Vector2 WindowSystem::Impl::ToScreen(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = static_cast<float>(outWidth) / std::max(1, ww);
    float sy = static_cast<float>(outHeight) / std::max(1, wh);
    // The half step aims at the middle of a window point, so ToWindow's floor returns to the same
    // one. With an 800 by 600 window on 1600 by 1200 pixels, point (10, 0) becomes pixel (21,
    // 1199), and that goes back to (10, 0).
    return {(x + 0.5f) * sx, outHeight - (y + 0.5f) * sy};
}

SDL_Point WindowSystem::Impl::ToWindow(Vector2 p) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = static_cast<float>(std::max(1, ww)) / outWidth;
    float sy = static_cast<float>(std::max(1, wh)) / outHeight;
    return {static_cast<int>(std::floor(p.x * sx)),
            static_cast<int>(std::floor((outHeight - p.y) * sy))};
}

InputField* WindowSystem::Impl::Focused() {
    std::vector<Canvas*>& list = canvases;
    UISystem::Get().CollectCanvases(list);
    for (Canvas* c : list)
        if (InputField* f = FocusedField(c->gameObject)) return f;
    return nullptr;
}

void WindowSystem::Impl::OnEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends SDL_QUIT by itself only when the last window closes, so closing this one
            // is handled here as well.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen();
            // Keys let go while another window has the focus never reach this one.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAllKeys();
            break;
        case SDL_KEYDOWN: {
            KeyCode key = FromSdl(e.key.keysym.sym);
            // Repeats of a held key are not new presses, but they do reach the field below, so
            // holding Backspace keeps sending it "\b".
            if (!e.key.repeat && key != KeyCode::None) Input::PressKey(key);
            // Text comes from text events; the editing keys of a focused field come as keys.
            if (key == KeyCode::Backspace || key == KeyCode::Return) {
                if (InputField* field = Focused())
                    field->ProcessTyped(key == KeyCode::Backspace ? "\b" : "\n");
            }
            break;
        }
        case SDL_KEYUP: {
            KeyCode key = FromSdl(e.key.keysym.sym);
            if (key != KeyCode::None) Input::ReleaseKey(key);
            break;
        }
        case SDL_TEXTINPUT:
            if (InputField* field = Focused()) field->ProcessTyped(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                UI::PointerDown(ToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) UI::PointerUp(ToScreen(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            UI::PointerMove(ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // Where the pointer was when the wheel turned, as the event carries it.
            int x = e.wheel.mouseX, y = e.wheel.mouseY;
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            UI::ScrollAt(
                ToScreen(x, y),
                Vector2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip);
            break;
        }
        default:
            break;
    }
}

// ---- synthetic events ---------------------------------------------------------------------------

namespace {
Result<void> Push(SDL_Event& e) {
    // SDL copies the event, so the caller's local may go out of scope. Only a negative result is
    // an error: zero means an event filter dropped it, and that counts as success here.
    if (SDL_PushEvent(&e) < 0)
        return Error{std::string("cannot queue the event: ") + SDL_GetError()};
    return {};
}
}  // namespace

// The position is cut to a whole window point, so the UI receives the middle of that point. A
// click takes two calls, down and then up.
Result<void> WindowSystem::PushMouseButton(Vector2 screenPoint, bool down) {
    if (!impl_) return Error{"no window"};
    SDL_Point at = impl_->ToWindow(screenPoint);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = impl_->windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    return Push(e);
}

Result<void> WindowSystem::PushMouseMotion(Vector2 screenPoint) {
    if (!impl_) return Error{"no window"};
    SDL_Point at = impl_->ToWindow(screenPoint);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = impl_->windowId;
    e.motion.x = at.x;
    e.motion.y = at.y;
    return Push(e);
}

Result<void> WindowSystem::PushMouseWheel(Vector2 screenPoint, Vector2 delta) {
    if (!impl_) return Error{"no window"};
    SDL_Point at = impl_->ToWindow(screenPoint);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = impl_->windowId;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.x = static_cast<Sint32>(delta.x);
    e.wheel.y = static_cast<Sint32>(delta.y);
    e.wheel.preciseX = delta.x;
    e.wheel.preciseY = delta.y;
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    return Push(e);
}

// The zeroed event has no repeat flag, so a down counts as a fresh press. A letter key types
// nothing into a field by itself; PushText does that.
Result<void> WindowSystem::PushKey(KeyCode key, bool down) {
    if (!impl_) return Error{"no window"};
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = impl_->windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = ToSdl(key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return Push(e);
}

Result<void> WindowSystem::PushText(std::string_view utf8) {
    if (!impl_) return Error{"no window"};
    // A text event holds up to 31 bytes; longer text goes in pieces cut between characters.
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    while (!utf8.empty()) {
        size_t n = std::min(kRoom, utf8.size());
        // Step back while the first byte left over is a UTF-8 continuation byte. With a two-byte
        // character at bytes 30 and 31, n goes from 31 to 30 and the character starts the next
        // piece.
        while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
        // A run of continuation bytes alone brings n to zero, and the loop would never end; such
        // text is cut at the full room instead.
        if (n == 0) n = std::min(kRoom, utf8.size());
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = impl_->windowId;
        // The event was zeroed and n is at most kRoom, so a terminating null follows the copied
        // bytes.
        std::copy_n(utf8.data(), n, e.text.text);
        if (auto pushed = Push(e); !pushed) return pushed;
        utf8.remove_prefix(n);
    }
    return {};
}

}  // namespace platform
