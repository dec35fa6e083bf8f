// What the checks find in a document: warnings and notes at a line and
// column, of which the first hundred are kept and the rest only counted.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace selfdoc {

// A warning is a likely slip, which --strict makes an error; a note says
// what the maker chose where the input left it a choice.
enum class FindingKind { warning, note };

struct Finding {
    Finding() = default;
    Finding(std::size_t at_line, std::size_t at_column, std::string said,
            FindingKind of_kind = FindingKind::warning, std::string about = {})
        : line(at_line), column(at_column), message(std::move(said)), kind(of_kind), subject(std::move(about))
    {
    }

    std::size_t line = 0;   // from 1; 0 with a subject
    std::size_t column = 0; // from 1, in characters of the line
    std::string message;
    FindingKind kind = FindingKind::warning;
    // What the finding is about when it is not a place in the document
    // ("--title"); empty for a place.
    std::string subject;
};

class Findings {
public:
    // Enough to mend a document by; a document of nothing but slips would
    // otherwise bury the reader in tens of thousands of lines.
    static constexpr std::size_t kept_at_most = 100;

    void add(Finding finding)
    {
        if (finding.kind == FindingKind::warning)
            ++m_warnings;
        if (m_kept.size() < kept_at_most) {
            m_kept.push_back(std::move(finding));
        } else {
            ++m_more;
            m_more_notes += finding.kind == FindingKind::note ? 1 : 0;
        }
    }
    // Every finding of other after these, those it only counted counted.
    void append(const Findings& other)
    {
        std::size_t kept_warnings = 0;
        for (const Finding& finding : other.m_kept) {
            kept_warnings += finding.kind == FindingKind::warning ? 1 : 0;
            add(finding);
        }
        m_more += other.m_more;
        m_more_notes += other.m_more_notes;
        m_warnings += other.m_warnings - kept_warnings;
    }
    [[nodiscard]] const std::vector<Finding>& kept() const { return m_kept; }
    // How many were found beyond the kept ones.
    [[nodiscard]] std::size_t more() const { return m_more; }
    // How many of those beyond the kept ones are notes.
    [[nodiscard]] std::size_t more_notes() const { return m_more_notes; }
    [[nodiscard]] std::size_t count() const { return m_kept.size() + m_more; }
    // How many of them are warnings (the notes not counted).
    [[nodiscard]] std::size_t warnings() const { return m_warnings; }

private:
    std::vector<Finding> m_kept;
    std::size_t m_more = 0;
    std::size_t m_more_notes = 0;
    std::size_t m_warnings = 0;
};

} // namespace selfdoc
