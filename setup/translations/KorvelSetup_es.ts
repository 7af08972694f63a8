<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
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
            <translation>Copiando archivos de instalación</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Procesando</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Progreso del archivo</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Progreso total</translation>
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
            <translation>Elegir ubicación de destino</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>¿En qué directorio desea instalar este programa?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Para instalar en el directorio que se muestra abajo, haga clic en Siguiente.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Para instalar en otro directorio, haga clic en Examinar y seleccione otro directorio.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Directorio de destino</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Examinar</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>El programa de instalación necesita el siguiente disco</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Inserte el disco número %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Si los archivos de este disco se encuentran en otra ubicación, por ejemplo en otra unidad, escriba su ruta completa o haga clic en el botón Examinar para seleccionar la ruta.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Ruta:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Examinar...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Continuar</translation>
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
            <translation>Instalación completada</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>El software se ha instalado correctamente. Puede iniciar el software haciendo clic en el icono.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Instalación incompleta</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Este software no se ha instalado correctamente y no funcionará bien si intenta usarlo.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Finalizar</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Seleccionar carpeta en el menú Inicio</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>El programa de instalación agregará los iconos del programa a la carpeta de programas indicada abajo. Puede escribir un nombre de carpeta nuevo o seleccionar uno de la lista Carpetas e&amp;xistentes.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>Carpeta de &amp;programas</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>Carpetas e&amp;xistentes</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>El programa de instalación no puede escribir en la carpeta %1. Elija otra carpeta.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Indique la carpeta como ruta completa, empezando por /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>La instalación se ha cancelado.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Los archivos de instalación terminan antes de tiempo.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>No se pudieron leer los archivos de instalación: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Los archivos de instalación están dañados.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>No se pudo escribir %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>no se pudo crear una carpeta</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>El archivo de instalación %1 está dañado.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>no se pudo apartar el archivo anterior</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>no se pudo colocar el archivo en su sitio</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>hay una carpeta en su lugar</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Reiniciar Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Algunos componentes no se pudieron instalar en su sistema porque estaban en uso. Para que la instalación continúe, tendrá que reiniciar el equipo. Si decide no reiniciar ahora, probablemente el software no funcione hasta que reinicie.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Sí, deseo reiniciar Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>No, no deseo reiniciar Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Finalizar</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Instalación</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Instalación</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>rendimiento de audio superior para jugadores extremos</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Instalación de Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>¿Quitar Korvel y todo lo que instaló su programa de instalación?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel se ha quitado.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Estos archivos se modificaron después de la instalación y se dejaron en su sitio:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>El registro de la instalación falta o está dañado.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>El registro de la instalación pertenece a otra carpeta.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Bienvenido</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Este programa instalará el software en su equipo.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Se recomienda encarecidamente cerrar todos los programas de Windows antes de ejecutar esta instalación. Si necesita cerrar algún programa, haga clic en Cancelar para salir de la instalación y, a continuación, cierre los programas.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Haga clic en Siguiente para continuar con la instalación.</translation>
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
            <translation>Siguiente &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancelar</translation>
        </message>
    </context>
</TS>
