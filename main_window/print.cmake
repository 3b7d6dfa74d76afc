# Printing the card: the print sequence and the printer seam. Linked by the main window.
add_library(quendra_print STATIC
    ${CMAKE_CURRENT_LIST_DIR}/card_printer.cpp ${CMAKE_CURRENT_LIST_DIR}/card_printer.h
    ${CMAKE_CURRENT_LIST_DIR}/print_sequence.cpp ${CMAKE_CURRENT_LIST_DIR}/print_sequence.h)
target_include_directories(quendra_print PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quendra_print
    PUBLIC Qt6::Widgets Qt6::PrintSupport quendra_notifier
    PRIVATE quendra_warnings)
