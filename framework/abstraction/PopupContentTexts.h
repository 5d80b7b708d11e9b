/*
 * Carries four dialog strings as a plain value, with no checks and no change notice, so whoever
 * edits a record that is on display must announce it separately.
 */
#pragma once
#include <string>

namespace Modules::General::Abstraction::Privacy {

// The texts of one privacy dialog. The With* setters return the record so
// calls chain.
class PopupContentTexts {
public:
    PopupContentTexts() = default;
    PopupContentTexts(std::string header, std::string message, std::string firstButtonText,
                      std::string secondButtonText)
        : Header(std::move(header)),
          Message(std::move(message)),
          FirstButtonText(std::move(firstButtonText)),
          SecondButtonText(std::move(secondButtonText)) {}

    // Replaces all four texts; an empty argument clears its field.
    void UpdateAll(std::string header, std::string message, std::string firstButtonText, std::string secondButtonText) {
        Header = std::move(header);
        Message = std::move(message);
        FirstButtonText = std::move(firstButtonText);
        SecondButtonText = std::move(secondButtonText);
    }
    // Changes this record and returns a reference to it, not a copy. A chain that starts on a
    // temporary must be stored by value, because the temporary ends with the statement.
    PopupContentTexts& WithHeader(std::string text) {
        Header = std::move(text);
        return *this;
    }
    PopupContentTexts& WithMessage(std::string text) {
        Message = std::move(text);
        return *this;
    }
    PopupContentTexts& WithFirstButtonText(std::string text) {
        FirstButtonText = std::move(text);
        return *this;
    }
    PopupContentTexts& WithSecondButtonText(std::string text) {
        SecondButtonText = std::move(text);
        return *this;
    }

    std::string Header;
    std::string Message;
    std::string FirstButtonText;
    std::string SecondButtonText;
};

}  // namespace Modules::General::Abstraction::Privacy
