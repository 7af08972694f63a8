<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he" sourcelanguage="en">
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <translation>RTL</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::CopyingDialog</name>
        <message>
            <source>Copying installation files</source>
            <translation>מעתיק את קובצי ההתקנה</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>מעבד</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>התקדמות הקובץ</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>התקדמות כוללת</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>ביטול</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>בחירת מיקום היעד</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>לאיזו תיקייה ברצונך להתקין את התוכנית?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>כדי להתקין לתיקייה המוצגת למטה, לחץ על הבא.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>כדי להתקין לתיקייה אחרת, לחץ על עיון ובחר תיקייה אחרת.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>תיקיית היעד</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;עיון</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>ההתקנה זקוקה לתקליטון הבא</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>הכנס את תקליטון מספר %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>אם ניתן למצוא את הקבצים של תקליטון זה במיקום אחר, למשל בכונן אחר, הזן את הנתיב המלא שלהם או לחץ על הלחצן עיון כדי לבחור את הנתיב.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>נתיב:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;עיון...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>המשך</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>ביטול</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>ההתקנה הושלמה</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>התוכנה הותקנה כראוי. ניתן להפעיל אותה בלחיצה על הסמל.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>ההתקנה לא הושלמה</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>התוכנה לא הותקנה כראוי ולא תפעל כהלכה אם תנסה להשתמש בה.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>סיום</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>בחירת תיקייה בתפריט התחל</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>ההתקנה תוסיף סמלי תוכנית לתיקיית התוכניות המופיעה למטה. ניתן להקליד שם תיקייה חדש או לבחור מהרשימה &amp;תיקיות קיימות.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>תיקיית &amp;תוכניות</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>&amp;תיקיות קיימות</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>ההתקנה אינה יכולה לכתוב לתיקייה %1. בחר תיקייה אחרת.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>ציין את התיקייה כנתיב מלא המתחיל ב-/.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>ההתקנה בוטלה.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>קובצי ההתקנה נגמרים מוקדם מדי.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>לא ניתן היה לקרוא את קובצי ההתקנה: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>קובצי ההתקנה פגומים.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>לא ניתן היה לכתוב את %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>לא ניתן היה ליצור תיקייה</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>קובץ ההתקנה %1 פגום.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>לא ניתן היה להעביר הצידה את הקובץ הקודם</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>לא ניתן היה להציב את הקובץ במקומו</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>תיקייה חוסמת את הדרך</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>הפעלה מחדש של Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>חלק מהרכיבים לא הותקנו במערכת מפני שהיו בשימוש. כדי שההתקנה תימשך, עליך להפעיל מחדש את המחשב. אם תחליט לא להפעיל מחדש עכשיו, סביר שהתוכנה לא תפעל עד שתעשה זאת.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>כן, ברצוני להפעיל מחדש את Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>לא, איני רוצה להפעיל מחדש את Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>סיום</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>התקנה</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>התקנה</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>ביצועי שמע מעולים לגיימרים קיצוניים</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>התקנת Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>להסיר את Korvel ואת כל מה שההתקנה שלו התקינה?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel הוסר.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>קבצים אלה שונו מאז ההתקנה ונשארו במקומם:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>רישום ההתקנה חסר או פגום.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>רישום ההתקנה שייך לתיקייה אחרת.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>ברוך הבא</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>תוכנית זו תתקין את התוכנה במחשב שלך.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>מומלץ מאוד לצאת מכל תוכניות Windows לפני הפעלת ההתקנה. אם עליך לסגור תוכניות כלשהן, לחץ על ביטול כדי לצאת מההתקנה ולאחר מכן סגור את התוכניות.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>לחץ על הבא כדי להמשיך בהתקנה.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; הקודם</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>הבא &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>ביטול</translation>
        </message>
    </context>
</TS>
