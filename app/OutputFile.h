#pragma once
// A file the run writes its results to (the state dump, the recording), or standard output.
// Every write is flushed and checked, so a full disk or a vanished reader is an error the run sees.
#include <cstdio>
#include <string>

namespace velk {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Truncates or creates `path`. False with the reason in error().
    bool open(const std::string& path);
    // `closed`: standard output had no reader from the start; writes fail as if the reader had gone.
    void openStandardOutput(bool closed = false);
    bool isOpen() const { return file_ != nullptr; }
    // Writes and flushes; false with the reason in error() once any write has failed.
    bool write(const std::string& text);
    // Closes (standard output is only flushed); false if the last bytes could not be written.
    bool close();
    // The reader of a pipe has gone (EPIPE): nothing more can be written, but nothing is wrong either.
    bool readerGone() const { return readerGone_; }
    const std::string& error() const { return error_; }

  private:
    bool fail(int err);

    std::FILE* file_ = nullptr;
    bool owned_ = false;
    bool failed_ = false;
    bool readerGone_ = false;
    std::string name_;  // for messages
    std::string error_;
};

}  // namespace velk
