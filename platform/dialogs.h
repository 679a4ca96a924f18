#pragma once
// Message boxes and the input box. Every box is titled "QAVRO"; warnings carry the warning icon,
// questions none.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Buttons { OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// What a question answers when it is closed without a button (Escape, its close box): Cancel where the box
// has a Cancel button, No on a Yes/No box.
Answer EscapeAnswer(Buttons buttons);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void Warn(const std::string& text) = 0;
    // `escape` is the answer of a box closed without a button, and must be the one that loses nothing. A
    // Yes/No question whose No drops the user's data passes Cancel, which none of its buttons gives: the
    // caller then ends its command.
    virtual Answer Ask(const std::string& text, Buttons buttons, Answer escape) = 0;
    Answer Ask(const std::string& text, Buttons buttons) { return Ask(text, buttons, EscapeAnswer(buttons)); }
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
        Answer escape = Answer::Cancel; // what closing the question without a button answers
    };

    using Dialogs::Ask;
    void Warn(const std::string& text) override;
    // Takes the next scripted answer; without one, the first button (OK or Yes).
    Answer Ask(const std::string& text, Buttons buttons, Answer escape) override;
    // Takes the next scripted input; without one, "" (cancelled).
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& initial = std::string()) override;

    void ScriptAnswer(Answer a) { m_answers.push_back(a); }
    // The next question is closed by Escape or its close box: it answers its escape answer.
    void ScriptEscape() { m_answers.push_back(std::nullopt); }
    void ScriptInput(std::string s) { m_inputs.push_back(std::move(s)); }

    const std::vector<Shown>& Log() const { return m_log; }
    std::vector<std::string> Warnings() const;
    std::vector<std::string> Questions() const;
    void Clear() { m_log.clear(); }

private:
    std::vector<Shown> m_log;
    std::deque<std::optional<Answer>> m_answers;
    std::deque<std::string> m_inputs;
};

} // namespace platform
