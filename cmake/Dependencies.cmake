# Every library comes from Debian's archive (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(Threads REQUIRED)

if(FIRECREW_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FIRECREW_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
