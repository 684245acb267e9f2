#pragma once
// Logging categories of the search index, named after the application's reverse-DNS name.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTagIndex)
Q_DECLARE_LOGGING_CATEGORY(lcContentProcessor)
