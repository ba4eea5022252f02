/*
 * Passes the command line to RunApp and exits with its result.
 */
#include "app/app.h"

int main(int argc, char** argv) {
  return Stompvale::RunApp(argc, argv);
}
