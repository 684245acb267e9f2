#pragma once
// One row of the suggestion dropdown: a command, a template, a vault folder or a tag.
#include "models/Command.h"
#include "models/FolderItem.h"
#include "models/HashtagItem.h"
#include "models/ObsidianTemplate.h"

#include <QString>
#include <variant>

class DropdownItem {
public:
    using Value = std::variant<Command, ObsidianTemplate, FolderItem, HashtagItem>;

    DropdownItem(Command command)
        : m_value(command)
    {
    }
    DropdownItem(ObsidianTemplate obsidianTemplate)
        : m_value(std::move(obsidianTemplate))
    {
    }
    DropdownItem(FolderItem folder)
        : m_value(std::move(folder))
    {
    }
    DropdownItem(HashtagItem hashtag)
        : m_value(std::move(hashtag))
    {
    }

    // The raw value, the folder name, the tag, or the template's upper-case UUID.
    QString id() const;
    QString displayName() const;
    QString icon() const;
    QString description() const;

    const Value &value() const { return m_value; }
    const Command *command() const { return std::get_if<Command>(&m_value); }
    const ObsidianTemplate *obsidianTemplate() const { return std::get_if<ObsidianTemplate>(&m_value); }
    const FolderItem *folder() const { return std::get_if<FolderItem>(&m_value); }
    const HashtagItem *hashtag() const { return std::get_if<HashtagItem>(&m_value); }

    // Items are told apart by identifier; a template (identified by UUID) never equals an
    // item identified by a string.
    friend bool operator==(const DropdownItem &a, const DropdownItem &b);

private:
    Value m_value;
};
