#pragma once
// Message boxes and the input box. Every box is titled "QAVRO"; warnings carry the warning icon,
// questions none.
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class Buttons { OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void Warn(const std::string& text) = 0;
    virtual Answer Ask(const std::string& text, Buttons buttons) = 0;
    // The text typed, or "" when the box was cancelled.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& initial = std::string()) = 0;
};

// The test double: records every box and answers from a script.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Warning, Question, Input };
    struct Shown {
        Kind kind;
        std::string text;
        Buttons buttons = Buttons::OkCancel;
    };

    void Warn(const std::string& text) override;
    // Takes the next scripted answer; without one, the first button (OK or Yes).
    Answer Ask(const std::string& text, Buttons buttons) override;
    // Takes the next scripted input; without one, "" (cancelled).
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& initial = std::string()) override;

    void ScriptAnswer(Answer a) { m_answers.push_back(a); }
    void ScriptInput(std::string s) { m_inputs.push_back(std::move(s)); }

    const std::vector<Shown>& Log() const { return m_log; }
    std::vector<std::string> Warnings() const;
    std::vector<std::string> Questions() const;
    void Clear() { m_log.clear(); }

private:
    std::vector<Shown> m_log;
    std::deque<Answer> m_answers;
    std::deque<std::string> m_inputs;
};

} // namespace platform
