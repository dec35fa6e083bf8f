// The outcome of work that can fail: a value, an error that names the file,
// the place in it and the reason, or a document too large for the block of
// the program it is meant for, which each program words itself.
#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace selfdoc {

struct Error {
    std::string file;       // as the user named it; empty for a wrong command line
    std::size_t line = 0;   // from 1; 0 when the error concerns the whole file
    std::size_t column = 0; // from 1, in characters of the line
    std::string reason;

    // An error at a place in a file.
    static Error at(std::string file, std::size_t line, std::size_t column, std::string reason)
    {
        return Error{std::move(file), line, column, std::move(reason)};
    }
    // An error at a place, said by a step that does not know the file.
    static Error at_place(std::size_t line, std::size_t column, std::string reason)
    {
        return Error{{}, line, column, std::move(reason)};
    }
    // An error about a file as a whole.
    static Error about(std::string file, std::string reason)
    {
        return Error{std::move(file), 0, 0, std::move(reason)};
    }
    // A reason alone: a wrong command line, or a step that names no file.
    static Error because(std::string reason) { return Error{{}, 0, 0, std::move(reason)}; }

    // The same error, about file; its place stays.
    [[nodiscard]] Error in_file(std::string name) const
    {
        Error named = *this;
        named.file = std::move(name);
        return named;
    }
    // The reason after context ("context: reason"); file and place stay.
    [[nodiscard]] Error within(const std::string& context) const
    {
        Error placed = *this;
        placed.reason = context + ": " + reason;
        return placed;
    }

    // "FILE:LINE:COLUMN: reason", "FILE: reason", or the reason alone.
    [[nodiscard]] std::string located() const;
};

// A document that does not fit, measured as its author counts it: the bytes
// and lines of the file, then the block it needs and the room there is.
struct TooLarge {
    std::string file;
    std::size_t input_bytes = 0;
    std::size_t input_lines = 0;
    // Reading stopped past input_bytes, far more than any block holds; the
    // lines and the block are then not known.
    bool read_stopped = false;
    std::size_t block_bytes = 0;
    std::size_t room = 0; // what the program has for a block
};

// The value of work that yields nothing but its success.
struct Done {};

using Failure = std::variant<Error, TooLarge>;

// A failure about file: an error keeps its place, a document too large
// is measured for it.
inline Failure in_file(Failure failure, const std::string& file)
{
    if (auto* error = std::get_if<Error>(&failure))
        return error->in_file(file);
    std::get<TooLarge>(failure).file = file;
    return failure;
}

template <typename T> class [[nodiscard]] Result {
public:
    // Implicit, so that work returns its value or its failure as it stands.
    // cppcheck-suppress noExplicitConstructor
    Result(T value) : m_outcome(std::in_place_index<0>, std::move(value)) {}
    // cppcheck-suppress noExplicitConstructor
    Result(Error error) : m_outcome(std::in_place_index<1>, std::move(error)) {}
    // cppcheck-suppress noExplicitConstructor
    Result(TooLarge too_large) : m_outcome(std::in_place_index<2>, std::move(too_large)) {}
    // cppcheck-suppress noExplicitConstructor
    Result(Failure failure) : m_outcome(outcome_of(std::move(failure))) {}

    [[nodiscard]] bool ok() const { return m_outcome.index() == 0; }
    [[nodiscard]] T& value()
    {
        assert(ok());
        return std::get<0>(m_outcome);
    }
    [[nodiscard]] const T& value() const
    {
        assert(ok());
        return std::get<0>(m_outcome);
    }
    // The error, when the work failed with one.
    [[nodiscard]] const Error* error() const { return std::get_if<1>(&m_outcome); }
    // The document too large, when that is why the work failed.
    [[nodiscard]] const TooLarge* too_large() const { return std::get_if<2>(&m_outcome); }
    // The failure, to hand on as the result of other work.
    [[nodiscard]] Failure failure() const
    {
        assert(!ok());
        if (const Error* e = error())
            return *e;
        return *too_large();
    }

private:
    using Outcome = std::variant<T, Error, TooLarge>;

    static Outcome outcome_of(Failure failure)
    {
        if (auto* failed = std::get_if<Error>(&failure))
            return Outcome(std::in_place_index<1>, std::move(*failed));
        return Outcome(std::in_place_index<2>, std::move(std::get<TooLarge>(failure)));
    }

    Outcome m_outcome;
};

} // namespace selfdoc
