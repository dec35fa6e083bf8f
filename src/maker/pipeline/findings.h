// What the checks find in a document: warnings at a line and column, of
// which the first hundred are kept and the rest only counted.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace selfdoc {

struct Finding {
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // from 1, in characters of the line
    std::string message;
};

class Findings {
public:
    // Enough to mend a document by; a document of nothing but slips would
    // otherwise bury the reader in tens of thousands of lines.
    static constexpr std::size_t kept_at_most = 100;

    void add(Finding finding)
    {
        if (m_kept.size() < kept_at_most)
            m_kept.push_back(std::move(finding));
        else
            ++m_more;
    }
    [[nodiscard]] const std::vector<Finding>& kept() const { return m_kept; }
    // How many were found beyond the kept ones.
    [[nodiscard]] std::size_t more() const { return m_more; }
    [[nodiscard]] std::size_t count() const { return m_kept.size() + m_more; }

private:
    std::vector<Finding> m_kept;
    std::size_t m_more = 0;
};

} // namespace selfdoc
