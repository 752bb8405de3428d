// Carrowind: the transmitter that posts one e-file, or one request for acknowledgements, to the
// state's filing gateway and leaves the reply as Response.ack.
#include "transmitter/windows/WinMain.h"

int main(int argc, char** argv) {
    return vesk::transmitter::WinMain(argc, argv);
}
