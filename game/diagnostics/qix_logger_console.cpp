/*
 * Collects log lines into two capped lists and draws them in an ImGui window that a stored
 * preference or a correct password opens. While attached, the engine's log stream passes lines
 * through QixLogger::HandleLog to Capture, which files each one in logs and updates its repeat
 * count in collapsedLogs; DrawRows reads either list. OnGui first consumes a pending unlock
 * request, then draws the prompt, the window or neither. Lists, subscription and request flags are
 * static, while layout and typed text belong to the instance. OnCreate has to run first, since it
 * installs the reset hook and restores visibility.
 */
#include "game/diagnostics/qix_logger_console.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/rich_text.h"
#include "game/diagnostics/console_password.h"
#include "game/diagnostics/qix_logger.h"

namespace game {

namespace {

void EnsureResetHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    engine::Engine::resetting().Subscribe([] { QixLoggerConsole::ResetStatics(); });
}

// The face nearest `px`, scaled to it, for the rest of the current window's items.
class FontScope {
public:
    // If the nearest face is 32 pixels and 40 are asked for, the window scale becomes 1.25. The
    // scale belongs to the current ImGui window, so the scope has to end before that window's End.
    explicit FontScope(float px) {
        ImFont* f = engine::ImmediateGui::FontOfSize(px);
        ImGui::PushFont(f);
        ImGui::SetWindowFontScale(px / f->FontSize);
    }
    ~FontScope() {
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
};

ImVec4 TypeColor(engine::LogType t) {
    switch (t) {
        case engine::LogType::Error:
        case engine::LogType::Exception: return {1, 0, 0, 1};
        case engine::LogType::Warning: return {1, 0.9216f, 0.0157f, 1};
        default: return {1, 1, 1, 1};
    }
}

// The caller guarantees that from + n stays inside s. Number relies on this check having passed,
// because stoi throws on text without digits.
bool Digits(const std::string& s, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}
int Number(const std::string& s, size_t from, size_t n) { return std::stoi(s.substr(from, n)); }

// A square-ish toolbar control: a button, drawn pressed while `on`.
bool ToolbarButton(const char* label, float side, bool on, const char* tooltip) {
    // The flag is a copy taken before the click is handled, so push and pop stay paired although
    // callers flip their own flag on the result.
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const float textW = ImGui::CalcTextSize(label).x + side * 0.4f;
    const bool clicked = ImGui::Button(label, ImVec2(std::max(side, textW), side));
    if (on) ImGui::PopStyleColor();
    if (tooltip && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
    return clicked;
}

}  // namespace

void QixLoggerConsole::ResetStatics() {
    Instance = nullptr;
    customCodeEnable = false;
    customCodeIsInit = false;
    qixLoggerEnable = false;
    enableConsole = true;
    logs.reset();
    collapsedLogs.reset();
    logSub_ = 0;  // the reset's owner clears the log stream's subscribers
}

void QixLoggerConsole::ClearLogs() {
    if (logs) logs->clear();
    if (collapsedLogs) collapsedLogs->clear();
}

std::optional<std::string> QixLoggerConsole::LeadingTime(const std::string& line) {
    // "[YYYY-MM-DD HH:MM:SS]": the 19 characters after the first one.
    if (line.size() < 20) return std::nullopt;
    const std::string t = line.substr(1, 19);
    if (!Digits(t, 0, 4) || t[4] != '-' || !Digits(t, 5, 2) || t[7] != '-' || !Digits(t, 8, 2) ||
        t[10] != ' ' || !Digits(t, 11, 2) || t[13] != ':' || !Digits(t, 14, 2) || t[16] != ':' ||
        !Digits(t, 17, 2))
        return std::nullopt;
    const int year = Number(t, 0, 4), month = Number(t, 5, 2), day = Number(t, 8, 2);
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month test comes before the table lookup it guards. The table allows 29 days in
    // February, so the 30th fails here and the 29th still needs the leap-year test: 1900 fails it,
    // 2000 passes.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return std::nullopt;
    if (Number(t, 11, 2) > 23 || Number(t, 14, 2) > 59 || Number(t, 17, 2) > 59) return std::nullopt;
    return t;
}

void QixLoggerConsole::Capture(const std::string& logString, const std::string& stackTrace,
                               engine::LogType type) {
    if (!logs) logs.emplace();
    if (!collapsedLogs) collapsedLogs.emplace();
    // At 300 entries the oldest one makes room for the new one, which bounds both memory and the
    // cost of the counting below.
    if (logs->size() >= kMaxEntries) logs->erase(logs->begin());
    if (collapsedLogs->size() >= kMaxEntries) collapsedLogs->erase(collapsedLogs->begin());

    Log entry;
    if (std::optional<std::string> time = LeadingTime(logString)) {
        entry.timestamp = "[" + *time + "] ";
        // The head takes 22 characters: bracket, 19 of time, bracket and blank. A shorter line
        // would make substr throw, hence the size test.
        entry.message = logString.size() > 22 ? logString.substr(22) : std::string();
    } else {
        entry.message = logString;
    }
    entry.stackTrace = stackTrace;
    entry.type = type;
    logs->push_back(entry);

    auto same = [&entry](const Log& l) {
        return l.message == entry.message && l.stackTrace == entry.stackTrace;
    };
    // Counted after the push, so the result is at least 1: after A, B, A the collapsed list holds
    // A with 2 and B with 1. Counting logs afresh rather than adding one leaves out entries
    // already dropped by the cap.
    const auto n = static_cast<int32_t>(std::count_if(logs->begin(), logs->end(), same));
    auto it = std::find_if(collapsedLogs->begin(), collapsedLogs->end(), same);
    if (it == collapsedLogs->end()) {
        entry.logCount = n;
        collapsedLogs->push_back(std::move(entry));
    } else {
        it->logCount = n;
    }
}

void QixLoggerConsole::Attach() {
    if (logSub_) return;
    // Stops QixLogger's direct feed, whose lines now arrive through the stream.
    customCodeIsInit = true;
    // The stream's lines carry no time; the console stamps them on arrival (lines from worker
    // threads arrive at the next drain of the main thread).
    logSub_ = engine::Log::MessageReceived().Subscribe(
        [](const std::string& text, const std::string& stack, engine::LogType type) {
            QixLogger::Logger().HandleLog(LeadingTime(text) ? text : engine::Log::Timestamp() + text, stack,
                                          type);
        });
}

// Captured lines stay in the lists; zeroing the id lets a later Attach subscribe again.
void QixLoggerConsole::Detach() {
    if (logSub_) engine::Log::MessageReceived().Unsubscribe(logSub_);
    logSub_ = 0;
}

void QixLoggerConsole::OnCreate() {
    EnsureResetHook();
    if (Instance) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    engine::ImmediateGui::EnsureRegistered(engine::ImmediateGui::Use::OnRequest);
    titleBarRect = {0, 0, 10000, static_cast<float>(engine::Screen::width() / 5)};
    if (!enableConsole) {
        Detach();
        return;
    }
    // The key's presence records an earlier unlock, so the window opens without the prompt and
    // capture starts at once.
    visible = engine::Prefs::HasKey(kPrefsKey);
    password = false;
    if (visible) Attach();
    if (!ConsolePassword::IsConfigured())
        engine::Log::Warning(std::string("Log console: no usable '") + ConsolePassword::kConfigKey +
                             "' in the game configuration (64 hex digits); the console cannot be unlocked");
}

void QixLoggerConsole::OnDestroy() { ForgetTypedText(); }

void QixLoggerConsole::OnUpdate() {
    if (enableConsole) return;
    visible = password = false;
    logs.reset();
    collapsedLogs.reset();
}

void QixLoggerConsole::ForgetTypedText() {
    // Overwritten, not just truncated, so no copy of the typed text stays in this buffer...
    volatile char* p = passwordForConsole.data();
    // Volatile writes cannot be dropped by the compiler as stores to a buffer nobody reads again.
    for (size_t i = 0; i < passwordForConsole.size(); ++i) p[i] = 0;
    // ...nor in the GUI's own edit buffers and undo records of the field (the prompt is gone by now;
    // a field activated later sets its state up afresh).
    ImGuiContext* g = ImGui::GetCurrentContext();
    // ImGui keeps one edit state for its text fields; when another field owns it by now, wiping it
    // would destroy that field's edit.
    if (!g || passwordFieldId_ == 0 || g->InputTextState.ID != passwordFieldId_) return;
    ImGuiInputTextState& st = g->InputTextState;
    for (ImVector<char>* v : {&st.TextA, &st.InitialTextA}) std::fill(v->begin(), v->end(), 0);
    std::fill(st.TextW.begin(), st.TextW.end(), 0);
    std::memset(static_cast<void*>(&st.Stb), 0, sizeof st.Stb);
    st.CurLenW = st.CurLenA = 0;
    // Has to precede the zeroing of st.ID, which the comparison needs.
    if (g->ActiveId == st.ID) ImGui::ClearActiveID();
    st.ID = 0;
}

// Consumes one request per set flag; while enableConsole is off, the request stays pending.
// Capture stops first and resumes here if the window ends up visible. With the key stored a
// request toggles the window, without it the prompt.
void QixLoggerConsole::HandleUnlockRequest() {
    if (!qixLoggerEnable || !enableConsole) return;
    Detach();
    qixLoggerEnable = false;
    if (engine::Prefs::HasKey(kPrefsKey)) {
        visible = !visible;
        if (visible) Attach();
    } else {
        password = !password;
        focusPrompt_ = password;
        if (!password) ForgetTypedText();
    }
}

void QixLoggerConsole::OnGui() {
    if (!engine::ImmediateGui::guiPass()) return;
    HandleUnlockRequest();
    // Hidden, it needs no GUI frame: a run with the console closed builds none.
    if ((!password && !visible) || !engine::ImmediateGui::Open()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // A correct password flips visible inside this call, so the window can appear in the same
    // pass.
    if (password) DrawPasswordPrompt(display.x, display.y);
    if (visible) DrawWindow(display.x, display.y);
}

void QixLoggerConsole::DrawPasswordPrompt(float W, float H) {
    const int w = static_cast<int>(W), h = static_cast<int>(H);
    const float fieldH = static_cast<float>(h / 5);
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(w / 150), static_cast<float>(h / 100)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(w / 7), fieldH));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##QixLoggerPassword", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoScrollWithMouse);
    bool unlocked = false;
    {
        FontScope font(40);
        // The field fills the prompt: padding makes up the height beyond one line of text.
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, std::max(4.0f, (fieldH - 40) / 2)));
        ImGui::SetNextItemWidth(-FLT_MIN);
        // Asked for on each pass until the field reports itself active, since focus need not
        // arrive in the pass that requests it.
        if (focusPrompt_) ImGui::SetKeyboardFocusHere();
        // True in passes where the text was edited, so the password is hashed per edit, not per
        // frame, and no Enter key is needed.
        const bool changed =
            ImGui::InputTextWithHint("##password", "****", passwordForConsole.data(),
                                     passwordForConsole.size(), ImGuiInputTextFlags_Password);
        passwordFieldId_ = ImGui::GetItemID();
        if (ImGui::IsItemActive()) focusPrompt_ = false;
        unlocked = changed && ConsolePassword::Matches(passwordForConsole.data());
        ImGui::PopStyleVar();
    }
    ImGui::End();
    ImGui::PopStyleVar();
    if (!unlocked) return;
    visible = !visible;
    password = false;
    ForgetTypedText();
    engine::Prefs::SetString(kPrefsKey, "true");
    engine::Prefs::Save();
    Attach();
}

// The unit is read before the dimension it derives from is replaced, so it reflects the previous
// pass. At 1920 by 1080 the first full-size pass starts from width 1880, so unit is 125.33 and the
// result 1880 by 914.67; half size gives a width of 960 - 40 = 920.
QixLoggerConsole::Rect QixLoggerConsole::LayoutWindow(float W, float H) {
    const int w = static_cast<int>(W), h = static_cast<int>(H);
    if (!windowRect)
        windowRect =
            Rect{margin, margin, static_cast<float>(w - 2 * margin), static_cast<float>(h - 2 * margin)};
    Rect& r = *windowRect;
    if (h > w) {
        const float unit = r.height / 15;
        r.height = windowSize == WindowSize::FullScreen ? static_cast<float>(h - 2 * margin) - unit
                                                        : static_cast<float>(h / 2 - 2 * margin);
        // A window opened in landscape keeps to the narrower screen.
        r.width = std::min(r.width, static_cast<float>(w - 2 * margin));
    } else {
        const float unit = r.width / 15;
        r.width = static_cast<float>((windowSize == WindowSize::FullScreen ? w : w / 2) - 2 * margin);
        r.height = static_cast<float>(h - 2 * margin) - unit;
    }
    return r;
}

void QixLoggerConsole::DrawWindow(float W, float H) {
    const Rect r = LayoutWindow(W, H);
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y), ImGuiCond_Appearing);
    // Imposed on each pass so that the toolbar's size button takes effect, whereas the position is
    // set on appearing, which leaves the window free to be dragged.
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height), ImGuiCond_Always);
    ImGui::PushFont(engine::ImmediateGui::FontOfSize(fontSize));  // the title bar's text
    const bool open = ImGui::Begin(windowTitle, nullptr,
                                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                       ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopFont();
    if (open) {
        const float side = r.width / 15;
        // A negative height leaves that much room at the bottom, here one toolbar row; side must
        // match the value DrawToolbar computes.
        ImGui::BeginChild("##rows", ImVec2(0, -(side + ImGui::GetStyle().ItemSpacing.y)), true);
        DrawRows(r.width);
        ImGui::EndChild();
        DrawToolbar(r.width);
    }
    // Dragging by the title bar moves the window; the next opening starts where it was left.
    windowRect->x = ImGui::GetWindowPos().x;
    windowRect->y = ImGui::GetWindowPos().y;
    // ImGui requires End even when Begin returned false.
    ImGui::End();
}

void QixLoggerConsole::DrawRows(float windowWidth) {
    if (!logs) logs.emplace();
    if (!collapsedLogs) collapsedLogs.emplace();
    // Read before the rows are submitted, so it tells where the user stood; one pixel of slack
    // absorbs rounding.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
    FontScope font(fontSize);
    const float box = windowWidth / 20;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    for (const Log& entry : isCollapsed ? *collapsedLogs : *logs) {
        // Lines without a trace (the engine traces errors only) show their message instead.
        const std::string& shown = showStackTrace && !entry.stackTrace.empty() ? entry.stackTrace
                                   : isCollapsed                               ? entry.message
                                                 : entry.timestamp + entry.message;
        const float avail = ImGui::GetContentRegionAvail().x;
        const float wrap = isCollapsed ? avail - box - spacing : avail;
        ImGui::PushStyleColor(ImGuiCol_Text, TypeColor(entry.type));
        // A negative wrap position would turn wrapping off, so the width is held at 1 or more.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(wrap, 1.0f));
        ImGui::TextUnformatted(engine::StripRichText(shown).c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        if (isCollapsed) {
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - box);
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImGui::GetStyleColorVec4(ImGuiCol_Button));
            ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImGui::GetStyleColorVec4(ImGuiCol_Button));
            // Counts repeat between rows, and equal labels would otherwise share one ImGui id.
            ImGui::PushID(&entry);
            ImGui::Button(std::to_string(entry.logCount).c_str(), ImVec2(box, box));
            ImGui::PopID();
            ImGui::PopStyleColor(2);
        }
    }
    if (atBottom) ImGui::SetScrollHereY(1.0f);  // follow new lines unless scrolled back
    scrollPosition = ImGui::GetScrollY();
}

// Runs after DrawRows, so toggles show from the next pass and ClearLogs cannot empty a list while
// it is being walked.
void QixLoggerConsole::DrawToolbar(float windowWidth) {
    const float side = windowWidth / 15;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    FontScope font(side / 2);
    const bool full = windowSize == WindowSize::FullScreen;
    if (ToolbarButton(full ? "FS" : "1/2", side, full, nullptr))
        windowSize = full ? WindowSize::HalfSize : WindowSize::FullScreen;
    ImGui::SameLine();
    if (ToolbarButton(" Collapse", side, isCollapsed, "Hide repeated messages.")) isCollapsed = !isCollapsed;
    ImGui::SameLine();
    if (ToolbarButton("StackTrace", side, showStackTrace, "Show log stack traces."))
        showStackTrace = !showStackTrace;
    ImGui::SameLine();
    if (ToolbarButton("Clear", side, false, "Clear the contents of the console.")) ClearLogs();
    ImGui::SameLine();
    if (ToolbarButton("Close", side, false, "Close console window.")) {
        // Removing the key makes the next unlock request ask for the password again; the captured
        // lines remain.
        engine::Prefs::DeleteKey(kPrefsKey);
        engine::Prefs::Save();
        visible = false;
        Detach();
    }
    ImGui::PopStyleColor();
}

}  // namespace game
