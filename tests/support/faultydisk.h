#pragma once

// A disk that fails on demand, for the failures a user meets when the data
// folder's disk is full or broken: SQLite's own file layer with a switch in
// front of its writes. While a FaultyDisk lives it is SQLite's default file
// layer, so every database opened meanwhile goes through it; nothing fails
// until fail() is called. Databases opened through it may outlive it: they
// then write as usual.

class FaultyDisk {
 public:
  enum class Fault {
    None,
    Full,     // a write finds no room (ENOSPC)
    IoError,  // a write fails (EIO)
  };

  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // From now on every write to a database file or its log fails so.
  void fail(Fault fault);
  void heal() { fail(Fault::None); }
  // Writes that failed since the disk was made or last healed.
  int failedWrites() const;
};
