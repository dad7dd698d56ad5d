// The story table: the 435 steps of the game's 47 story dialogs, story by
// story in the order of their ids, each story's steps in playing order. The
// story dialog screen builds one when it is set up and plays a story from the
// first step carrying its id while the steps carry that id.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One step of a story dialog.
struct StoryItem {
    enum EKind { Background = 0, Text = 1, Phone = 2, Person = 3, Blender = 4 };

    // Background: set at once (true) or changed with the border shown; text:
    // the line of the person on side 1 (true) or 0; phone: rings (true) or is
    // put away; person: stands on the left (true) or the right place.
    bool side = false;
    int kind = Background;
    // The backdrop's or person's resource name, or the line's text key;
    // empty for the phone, the blender and a person who leaves.
    std::string key;
    int storyId = -1;
};

class CStoryTable {
public:
    // Appends one step to the story being filled.
    void AddStoryItem(bool side, int kind, const std::string& key);
    // Appends the whole table (once: nothing when it holds steps already).
    void BuildStoryTable();
    // The position of the first step of `storyId`; the end of the table
    // (Items().size()) when no step has that id (-1, 9, ...).
    size_t Find(int storyId) const;

    const std::vector<StoryItem>& Items() const { return m_items; }

private:
    std::vector<StoryItem> m_items;
    int m_filling = -1;
};
