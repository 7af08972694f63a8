<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <translation>LTR</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::CopyingDialog</name>
        <message>
            <source>Copying installation files</source>
            <translation>A copiar os ficheiros de instalação</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>A processar</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Progresso do ficheiro</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Progresso total</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancelar</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Escolher o local de destino</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Em que diretório pretende instalar este programa?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Para instalar no diretório indicado abaixo, clique em Seguinte.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Para instalar noutro diretório, clique em Procurar e selecione outro diretório.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Diretório de destino</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Procurar</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>A instalação precisa do disco seguinte</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Introduza o disco número %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Se os ficheiros deste disco estiverem noutro local, por exemplo noutra unidade, introduza o caminho completo ou clique no botão Procurar para selecionar o caminho.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Caminho:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Procurar...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Prosseguir</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancelar</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Instalação concluída</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>O software foi instalado corretamente. Pode iniciar o software clicando no ícone.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Instalação incompleta</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Este software não foi instalado corretamente e não funcionará bem se tentar utilizá-lo.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Concluir</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Selecionar pasta no menu Iniciar</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>A instalação vai adicionar os ícones do programa à pasta de programas indicada abaixo. Pode escrever um novo nome de pasta ou selecionar um da lista Pastas e&amp;xistentes.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Pasta de programas</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>Pastas e&amp;xistentes</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>A instalação não consegue escrever na pasta %1. Escolha outra pasta.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Indique a pasta como caminho completo, começando por /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>A instalação foi cancelada.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Os ficheiros de instalação terminam cedo demais.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Não foi possível ler os ficheiros de instalação: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Os ficheiros de instalação estão danificados.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Não foi possível escrever %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>não foi possível criar uma pasta</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>O ficheiro de instalação %1 está danificado.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>não foi possível pôr de parte o ficheiro anterior</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>não foi possível colocar o ficheiro no lugar</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>há uma pasta no caminho</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Reiniciar o Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Alguns componentes não puderam ser instalados no sistema porque estavam em utilização. Para a instalação prosseguir, terá de reiniciar o computador. Se decidir não reiniciar agora, o software provavelmente não funcionará até reiniciar.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Sim, quero reiniciar o Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Não, não quero reiniciar o Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Concluir</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Instalação</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Instalação</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>desempenho de áudio superior para jogadores extremos</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Instalação do Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Remover o Korvel e tudo o que a sua instalação instalou?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>O Korvel foi removido.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Estes ficheiros foram alterados desde a instalação e foram deixados no lugar:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>O registo da instalação falta ou está danificado.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>O registo da instalação pertence a outra pasta.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Bem-vindo</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Este programa vai instalar o software no seu computador.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Recomenda-se vivamente que saia de todos os programas do Windows antes de executar esta instalação. Se precisar de fechar algum programa, clique em Cancelar para sair da instalação e depois feche os programas.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Clique em Seguinte para continuar a instalação.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Anterior</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Seguinte &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancelar</translation>
        </message>
    </context>
</TS>
