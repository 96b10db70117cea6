/*
 * Turns an exception thrown by a command into a message box, so that it does not reach the caller
 * of Run.
 */
#include "ui/command_guard.h"

#include "gfx/errors.h"
#include "ui/dialogs.h"

#include <iostream>

void TCommandGuard::Run(const std::function<void()>& command) const
{
    const auto show = [this](const QString& text, const QString& caption) {
        dialogs_.Message(parent_, text, caption, TMessageIcon::Error, TButtons::Ok);
    };
    // Handlers are tried from top to bottom, so the two specific types must stand above
    // std::exception. An empty command throws std::bad_function_call and lands in the last one.
    try {
        command();
    } catch (const EInOutError& error) {
        show(QString::fromStdString(error.what()), QStringLiteral("ZarboEditor"));
    } catch (const EConvertError& error) {
        show(QString::fromStdString(error.what()), QStringLiteral("ZarboEditor"));
    } catch (const std::exception& error) {
        // A fault of ours, not of the user's files: say so, keep the level and go on.
        std::cerr << "ZarboEditor: internal error: " << error.what() << std::endl;
        show(QStringLiteral("Internal error: %1").arg(QString::fromStdString(error.what())),
             QStringLiteral("Internal error"));
    }
}
