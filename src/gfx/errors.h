#pragma once

#include <stdexcept>
#include <string>

// The two failures the model lets through to the window's error box: file input/output and
// number conversion. Everything else the model reports is either a silent refusal or a message.

class EInOutError : public std::runtime_error
{
public:
    // what() reads like: Cannot read 768 bytes at offset 152820 of "/games/z/ZARBO.DAT": past the
    // end
    EInOutError(std::string fileName, const std::string& operation, const std::string& reason)
        : std::runtime_error(operation + " \"" + fileName + "\": " + reason),
          fileName_(std::move(fileName))
    {}
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const std::string& text)
        : std::runtime_error("'" + text + "' is not a valid integer value"), text_(text)
    {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};
