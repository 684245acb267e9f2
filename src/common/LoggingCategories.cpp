/*
 * Defines logging categories with info as their lowest enabled level, so debug lines stay off
 * until a rule enables them.
 */
#include "common/LoggingCategories.h"

// The text after the last dot is also the prefix that ConsoleLog prints, here "[TagIndex]".
// Renaming a category therefore changes its log lines and stops rules written for the old name
// from matching.
Q_LOGGING_CATEGORY(lcTagIndex, "org.mirvale.Mirvale.TagIndex", QtInfoMsg)
Q_LOGGING_CATEGORY(lcContentProcessor, "org.mirvale.Mirvale.ContentProcessor", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAppDelegate, "org.mirvale.Mirvale.AppDelegate", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMirvaleApp, "org.mirvale.Mirvale.MirvaleApp", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGlobalHotkeyManager, "org.mirvale.Mirvale.GlobalHotkeyManager", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdateManager, "org.mirvale.Mirvale.UpdateManager", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSingleInstance, "org.mirvale.Mirvale.SingleInstance", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShortcutRecorderView, "org.mirvale.Mirvale.ShortcutRecorderView", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSimpleObsidianSettingsView, "org.mirvale.Mirvale.SimpleObsidianSettingsView", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCustomTextArea, "org.mirvale.Mirvale.CustomTextArea", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettingsService, "org.mirvale.Mirvale.SettingsService", QtInfoMsg)
