#pragma once

#include <string>

enum class TMessageIcon { None, Information, Warning, Error, Question };

// Where the model sends what the user must be told. The window shows each message as a modal
// message box; tests record them. Texts use "\r" for a line break.
class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             TMessageIcon icon) = 0;
};
