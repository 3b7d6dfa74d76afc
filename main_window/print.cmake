# Printing the card: the print sequence and the printer seam. Linked by the main window.
add_library(quendra_print STATIC
    ${CMAKE_CURRENT_LIST_DIR}/card_printer.cpp ${CMAKE_CURRENT_LIST_DIR}/card_printer.h
    ${CMAKE_CURRENT_LIST_DIR}/print_job.h
    ${CMAKE_CURRENT_LIST_DIR}/print_sequence.cpp ${CMAKE_CURRENT_LIST_DIR}/print_sequence.h)
target_include_directories(quendra_print PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quendra_print
    PUBLIC Qt6::Widgets Qt6::PrintSupport quendra_notifier
    PRIVATE quendra_warnings)
# Qt prints through CUPS on Linux and the BSDs; the spooler's answer to the job is asked there.
if(UNIX AND NOT APPLE)
    find_package(Cups REQUIRED)
    target_sources(quendra_print PRIVATE ${CMAKE_CURRENT_LIST_DIR}/print_job_cups.cpp)
    target_link_libraries(quendra_print PRIVATE Cups::Cups)
else()
    target_sources(quendra_print PRIVATE ${CMAKE_CURRENT_LIST_DIR}/print_job_other.cpp)
endif()
