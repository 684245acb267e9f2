/*
 * Builds the tag pattern, with the hyphen last so that it is literal.
 */
#include "HashtagSyntax.h"

#include "UnicodeRegex.h"

namespace HashtagSyntax {

QString tagRun()
{
    return QLatin1Char('[') + UnicodeRegex::wordClassMembers() + QStringLiteral("-]+");
}

} // namespace HashtagSyntax
