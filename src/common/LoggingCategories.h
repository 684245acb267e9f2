#pragma once
// The logging category of every component, in one place. Each is named after the application's
// reverse-DNS name and the component ("org.mirvale.Mirvale.TagIndex"), so that QT_LOGGING_RULES
// can silence one or turn on its debug lines, which are off by default.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTagIndex)
Q_DECLARE_LOGGING_CATEGORY(lcContentProcessor)
Q_DECLARE_LOGGING_CATEGORY(lcAppDelegate)
Q_DECLARE_LOGGING_CATEGORY(lcMirvaleApp)
Q_DECLARE_LOGGING_CATEGORY(lcGlobalHotkeyManager)
Q_DECLARE_LOGGING_CATEGORY(lcUpdateManager)
Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance)
Q_DECLARE_LOGGING_CATEGORY(lcShortcutRecorderView)
Q_DECLARE_LOGGING_CATEGORY(lcSimpleObsidianSettingsView)
Q_DECLARE_LOGGING_CATEGORY(lcCustomTextArea)
Q_DECLARE_LOGGING_CATEGORY(lcObsidianService)
Q_DECLARE_LOGGING_CATEGORY(lcDesktopNotifier)
Q_DECLARE_LOGGING_CATEGORY(lcSettingsService)
