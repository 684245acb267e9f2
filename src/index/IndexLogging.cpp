/*
 * Defines the categories that the header declares, each exactly once.
 */
#include "index/IndexLogging.h"

Q_LOGGING_CATEGORY(lcTagIndex, "org.mirvale.Mirvale.TagIndex")
Q_LOGGING_CATEGORY(lcContentProcessor, "org.mirvale.Mirvale.ContentProcessor")
