/*
 * Replays scripted replies in place of real boxes. Each call is logged first, then Ask and
 * InputBox take the front of their own queue, so replies are used in the order they were scripted;
 * Warnings and Questions filter that one log by kind.
 */
#include "platform/dialogs.h"

namespace platform {

Answer EscapeAnswer(Buttons buttons) { return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel; }

void ScriptedDialogs::Warn(const std::string& text) { m_log.push_back({Kind::Warning, text, Buttons::OkCancel}); }

Answer ScriptedDialogs::Ask(const std::string& text, Buttons buttons, Answer escape) {
    m_log.push_back({Kind::Question, text, buttons, escape});
    if (!m_answers.empty()) {
        const std::optional<Answer> a = m_answers.front();
        m_answers.pop_front();
        // An empty entry, queued by ScriptEscape, becomes this call's own escape answer: No for a
        // plain Yes/No box, but Cancel if the caller passed Cancel.
        return a.value_or(escape);
    }
    return buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

std::string ScriptedDialogs::InputBox(const std::string& prompt, const std::string&, const std::string&) {
    m_log.push_back({Kind::Input, prompt, Buttons::OkCancel});
    if (m_inputs.empty())
        return std::string();
    // Moved out before pop_front destroys the element.
    std::string s = std::move(m_inputs.front());
    m_inputs.pop_front();
    return s;
}

std::vector<std::string> ScriptedDialogs::Warnings() const {
    std::vector<std::string> out;
    for (const auto& s : m_log)
        if (s.kind == Kind::Warning)
            out.push_back(s.text);
    return out;
}

std::vector<std::string> ScriptedDialogs::Questions() const {
    std::vector<std::string> out;
    for (const auto& s : m_log)
        if (s.kind == Kind::Question)
            out.push_back(s.text);
    return out;
}

} // namespace platform
