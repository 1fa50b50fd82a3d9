#pragma once

#include <gtest/gtest.h>

#include "platform/database.h"

// Runs f, which must fail with a DbError; returns that error.
template <typename F>
platform::DbError ErrorOf(F&& f) {
  try {
    f();
  } catch (const platform::DbError& e) {
    return e;
  }
  ADD_FAILURE() << "no DbError";
  return platform::DbError(0, QString());
}

// The number of the DbError f must fail with.
template <typename F>
int ErrorNumberOf(F&& f) {
  return ErrorOf(std::forward<F>(f)).number();
}
