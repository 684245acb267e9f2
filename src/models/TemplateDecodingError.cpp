/*
 * Builds the decoding error and derives copies whose path gains one outer component in front,
 * leaving the original error unchanged.
 */
#include "TemplateDecodingError.h"

TemplateDecodingError::TemplateDecodingError(Kind kind, QStringList codingPath, QString detail)
    : m_kind(kind)
    , m_codingPath(std::move(codingPath))
    , m_detail(std::move(detail))
{
}

TemplateDecodingError TemplateDecodingError::prefixed(const QString &component) const
{
    return TemplateDecodingError(m_kind, QStringList {component} + m_codingPath, m_detail);
}
